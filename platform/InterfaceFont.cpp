#include "InterfaceFont.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>

#include <algorithm>
#include <vector>

namespace {

// The condensed face of the interface font's family (Debian's fonts-dejavu-extra).
const QString NarrowFamily = QStringLiteral("DejaVu Sans Condensed");

// Where a caption gives way: the narrower face first, as it keeps the letters' height, then
// that face a pixel smaller at a time (fonts are drawn in whole pixels, so a smaller point size
// may draw the same), down to the pixels of the smallest size that still reads well.
constexpr int SmallestPoints = 6;

// The text without the "&" that marks an access letter; "&&" is a plain "&".
QString WithoutMnemonic(const QString& text) {
    QString drawn;
    drawn.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            ++i;
            if (i == text.size())
                break;
        }
        drawn.append(text.at(i));
    }
    return drawn;
}

// The caption as the control draws it; empty when it draws none.
QString DrawnCaption(const QWidget& control) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
        return WithoutMnemonic(button->text());
    if (const auto* box = qobject_cast<const QGroupBox*>(&control))
        return WithoutMnemonic(box->title());
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        // A label marks an access letter only when it has a control to hand the focus to.
        if (label->buddy())
            return WithoutMnemonic(label->text());
        return label->text();
    }
    return {};
}

// A style option filled from control, with its text measured in font.
template <class Option> Option StyleOption(const QWidget& control, const QFont& font) {
    Option option;
    option.initFrom(&control);
    option.fontMetrics = QFontMetrics(font);
    return option;
}

QStyleOptionButton ButtonOption(const QAbstractButton& button, const QFont& font) {
    auto option = StyleOption<QStyleOptionButton>(button, font);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    option.state |= button.isChecked() ? QStyle::State_On : QStyle::State_Off;
    if (const auto* push = qobject_cast<const QPushButton*>(&button)) {
        if (push->isFlat())
            option.features |= QStyleOptionButton::Flat;
        if (push->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        if (push->isDefault())
            option.features |= QStyleOptionButton::DefaultButton;
    }
    return option;
}

QRect ButtonRoom(const QAbstractButton& button, const QFont& font) {
    const QStyleOptionButton option = ButtonOption(button, font);
    const QStyle& style = *button.style();
    if (qobject_cast<const QRadioButton*>(&button))
        return style.subElementRect(QStyle::SE_RadioButtonContents, &option, &button);
    if (qobject_cast<const QCheckBox*>(&button))
        return style.subElementRect(QStyle::SE_CheckBoxContents, &option, &button);
    // Inside the bevel, the style's own margin kept between the caption and the bevel.
    const int margin = style.pixelMetric(QStyle::PM_ButtonMargin, &option, &button) / 2;
    return style.subElementRect(QStyle::SE_PushButtonContents, &option, &button)
        .adjusted(margin, 0, -margin, 0);
}

QRect GroupBoxRoom(const QGroupBox& box, const QFont& font) {
    auto option = StyleOption<QStyleOptionGroupBox>(box, font);
    option.text = box.title();
    option.textAlignment = box.alignment();
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (box.isCheckable())
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
    if (box.isFlat())
        option.features |= QStyleOptionFrame::Flat;
    const QStyle& style = *box.style();
    const QRect title =
        style.subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
    int inset = title.left();
    if (box.isCheckable())
        inset = std::min(
            inset,
            style.subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, &box)
                .left());
    // The title's place runs from its start to as far from the right edge as the title's
    // block starts from the left one.
    return QRect(title.left(), title.top(), box.width() - title.left() - inset, title.height());
}

QRect LabelRoom(const QLabel& label, const QFont& font) {
    QRect room = label.contentsRect();
    const int margin = label.margin();
    room.adjust(margin, margin, -margin, -margin);
    // Without an indent of its own, a label with a frame keeps half an "x" inside it.
    int indent = label.indent();
    if (indent < 0 && label.frameWidth() > 0)
        indent = QFontMetrics(font).horizontalAdvance(QLatin1Char('x')) / 2 - margin;
    indent = std::max(indent, 0);
    const Qt::Alignment alignment =
        QStyle::visualAlignment(label.layoutDirection(), label.alignment());
    if (alignment & Qt::AlignLeft)
        room.setLeft(room.left() + indent);
    if (alignment & Qt::AlignRight)
        room.setRight(room.right() - indent);
    if (alignment & Qt::AlignTop)
        room.setTop(room.top() + indent);
    if (alignment & Qt::AlignBottom)
        room.setBottom(room.bottom() - indent);
    return room;
}

// The fonts a caption tries in turn, the weight kept.
std::vector<QFont> Ladder(bool bold) {
    std::vector<QFont> fonts{InterfaceFont(bold)};
    QFont narrow = fonts.front();
    narrow.setFamily(NarrowFamily);
    fonts.push_back(narrow);
    QFont smallest = narrow;
    smallest.setPointSize(SmallestPoints);
    const int floor = QFontInfo(smallest).pixelSize();
    for (int pixels = QFontInfo(narrow).pixelSize() - 1; pixels >= floor; --pixels) {
        narrow.setPixelSize(pixels);
        fonts.push_back(narrow);
    }
    return fonts;
}

} // namespace

QFont InterfaceFont(bool bold) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(8);
    font.setBold(bold);
    return font;
}

QRect CaptionRoom(const QWidget& control, const QFont& font) {
    if (DrawnCaption(control).isEmpty())
        return {};
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
        return ButtonRoom(*button, font);
    if (const auto* box = qobject_cast<const QGroupBox*>(&control))
        return GroupBoxRoom(*box, font);
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        return LabelRoom(*label, font);
    return {};
}

bool CaptionFits(const QWidget& control, const QFont& font) {
    const QString caption = DrawnCaption(control);
    if (caption.isEmpty())
        return true;
    const QRect room = CaptionRoom(control, font);
    const QFontMetrics metrics(font);
    const QSize advance = metrics.size(0, caption);
    // Some letters reach past their advance (a bold one's right edge, a slanted one's).
    const int width = std::max(advance.width(), metrics.boundingRect(caption).width());
    return width <= room.width() && advance.height() <= room.height();
}

void FitCaption(QWidget& control) {
    if (DrawnCaption(control).isEmpty())
        return;
    const std::vector<QFont> ladder = Ladder(control.font().bold());
    const auto fitting = std::find_if(ladder.begin(), ladder.end(), [&](const QFont& font) {
        return CaptionFits(control, font);
    });
    const QFont& chosen = fitting != ladder.end() ? *fitting : ladder.back();
    if (!(control.font() == chosen))
        control.setFont(chosen);
}

void FitCaptions(QWidget& window) {
    // Parents come before their children, so that a frame's font has reached the controls
    // inside it before they are measured.
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (qobject_cast<QAbstractButton*>(control) || qobject_cast<QLabel*>(control) ||
            qobject_cast<QGroupBox*>(control))
            FitCaption(*control);
    }
}

void SetCaption(QAbstractButton& control, const QString& caption) {
    control.setText(caption);
    FitCaption(control);
}

void SetCaption(QLabel& control, const QString& caption) {
    control.setText(caption);
    FitCaption(control);
}
