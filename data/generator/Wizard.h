#pragma once

#include <QPointF>

class QPainter;

// The wizard of the check and checkmate notices: pointed hat, starry robe, long beard, staff.
namespace Art {

struct SideColours;

struct WizardPose {
    QPointF feet;         // centre of the hem, on the ground
    double scale = 1;     // 1 is about 235 pixels from hem to hat tip
    double staffTilt = 0; // degrees, leaning the staff away from the body; raised when above 0
    bool facingLeft = false;
};

// Draws the wizard and returns where the orb at the top of his staff glows.
QPointF DrawWizard(QPainter& painter, const WizardPose& pose, const SideColours& robe);

} // namespace Art
