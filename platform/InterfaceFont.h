#pragma once

#include <QFont>
#include <QRect>
#include <QString>

class QAbstractButton;
class QLabel;
class QWidget;

// The font every control of both programs is sized for: DejaVu Sans at 8 points.
QFont InterfaceFont(bool bold = false);

// The controls were placed for a narrower face than ours, and large fonts make every caption
// wider still while the places stay. So a caption that does not fit its control in the
// interface font gives way in the font, never in the place: first the condensed face of the
// same family, then that face a pixel smaller at a time, down to 6 points. The weight (bold or
// not) is kept.
//
// A caption fits when the text as the control draws it (an "&" marks an access letter and is
// not drawn, except on a label without a buddy) lies whole, advance and ink, inside the room
// that the control's style leaves for it: inside a button's frame and margins, beside an
// option button's or check box's indicator, inside a label's frame, margin and indent, in a
// group box's title place with the style's inset kept on both ends.

// The room a caption has in control, in the control's coordinates; an empty rectangle when
// the control shows no caption (a label holding a picture, a frame without a title).
QRect CaptionRoom(const QWidget& control, const QFont& font);
// True when control's caption, drawn in font, lies whole inside its room; controls without
// a caption always fit.
bool CaptionFits(const QWidget& control, const QFont& font);
// Gives control the first font of the ladder above in which its caption fits (the smallest
// when none does); a control whose caption fits in the interface font gets that font back.
void FitCaption(QWidget& control);
// FitCaption for every button, option button, check box, label and group box inside window.
// Called once a window's controls are in their places.
void FitCaptions(QWidget& window);
// A caption that changes while the window is up: the text, then the font that fits it.
void SetCaption(QAbstractButton& control, const QString& caption);
void SetCaption(QLabel& control, const QString& caption);
