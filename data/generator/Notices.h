#pragma once

#include <QImage>

// The four notices: check (284 x 350) and checkmate or stalemate (418 x 369). Each names the
// side it is about and leaves its lower left corner plain for the button.
namespace Art {

QImage MakeCheckNotice(bool redInCheck);
QImage MakeMateNotice(bool redMated);

} // namespace Art
