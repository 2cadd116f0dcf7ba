// The window's pictures, drawn by the program itself at the sizes the window asks for.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace halvenk {

QPixmap SearchPicture();   // 16 x 16, the "Ara " button
QPixmap SignInPicture();   // 16 x 16, "Giriş"
QPixmap CancelPicture();   // 16 x 16, "İptal"
QPixmap LogoPicture();     // 128 x 128, the sign-in box; the middle 90 x 90 carries it
QPixmap WebSitePicture();  // 24 x 24, the bottom strip's web link
QPixmap SocialPicture();   // 32 x 32, the bottom strip's profile link; the middle 24 x 22
QPixmap ListPicture();     // 16 x 16, the popup menu's "GSS Alınmıyan"
QPixmap CopyPicture();     // 16 x 16, the popup menu's "Kopyala + Dosya"

}  // namespace halvenk
