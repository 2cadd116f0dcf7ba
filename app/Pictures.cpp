/*
 * Draws the window's small pictures in code rather than loading files. Each function makes a
 * square, transparent TCanvas of its own size, paints shapes with the shared colours below, and
 * returns the pixmap from Done(), which ends the painter first. Coordinates are pixels of that
 * square. Half-pixel positions such as 2.5 put a 1-pixel pen on pixel centres, so the line stays
 * sharp under antialiasing.
 */
#include "app/Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace halvenk {

namespace {

const QColor kBlue(0x2B, 0x57, 0x9A);
const QColor kGreen(0x2E, 0x8B, 0x57);
const QColor kRed(0xC0, 0x39, 0x2B);
const QColor kGray(0x55, 0x5F, 0x6B);

// A transparent picture and a painter with antialiasing on it.
struct TCanvas {
  // The pixmap is filled before the painter begins, because a pixmap must not be filled while a
  // painter is active on it.
  explicit TCanvas(int size) : pixmap(size, size) {
    pixmap.fill(Qt::transparent);
    painter.begin(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
  }
  // Ends the painter so that the drawing is complete before the pixmap is returned. Nothing can be
  // drawn on the canvas after this call.
  QPixmap Done() {
    painter.end();
    return pixmap;
  }
  // Declared before the painter, so the pixmap exists when the constructor's body begins painting
  // on it.
  QPixmap pixmap;
  QPainter painter;
};

}  // namespace

// A magnifier: a ring from 2 to 10.5 with a pale fill, and a round-capped handle from (10,10) to
// (14,14) that starts on the ring's edge.
QPixmap SearchPicture() {
  TCanvas c(16);
  c.painter.setPen(QPen(kBlue, 2));
  c.painter.setBrush(QColor(0xD5, 0xE1, 0xF2));
  c.painter.drawEllipse(QRectF(2, 2, 8.5, 8.5));
  c.painter.setPen(QPen(kGray, 2.6, Qt::SolidLine, Qt::RoundCap));
  c.painter.drawLine(QPointF(10, 10), QPointF(14, 14));
  return c.Done();
}

// A door frame spanning x 8.5 to 13.5, with a green arrow entering it. The shaft runs along y 8 to
// x 9, and the head's tip is at 9.5.
QPixmap SignInPicture() {
  TCanvas c(16);
  c.painter.setPen(QPen(kGray, 1.5));
  c.painter.drawRect(QRectF(8.5, 2.5, 5, 11));
  c.painter.setPen(QPen(kGreen, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  c.painter.drawLine(QPointF(1.5, 8), QPointF(9, 8));
  QPainterPath head;
  head.moveTo(6, 4.5);
  head.lineTo(9.5, 8);
  head.lineTo(6, 11.5);
  c.painter.drawPath(head);
  return c.Done();
}

// Two round-capped diagonals from 4 to 12, crossing at the centre (8,8).
QPixmap CancelPicture() {
  TCanvas c(16);
  c.painter.setPen(QPen(kRed, 2.4, Qt::SolidLine, Qt::RoundCap));
  c.painter.drawLine(QPointF(4, 4), QPointF(12, 12));
  c.painter.drawLine(QPointF(12, 4), QPointF(4, 12));
  return c.Done();
}

// Every shape is centred on 64. The ring spans 4 to 124, the square 22 to 106, and each cross arm
// is 18 wide and 60 long (55 + 9 = 64, 34 + 30 = 64). The red square is 11 across (58.5 + 5.5 =
// 64).
QPixmap LogoPicture() {
  TCanvas c(128);
  QPainter& p = c.painter;
  // The outer ring lies outside the middle 90 x 90 and is cut off where the control shows it.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xD5, 0xE1, 0xF2));
  p.drawEllipse(QRectF(4, 4, 120, 120));
  // The gradient runs from y 22 to 106, the square's top and bottom edges, so its whole range
  // falls on the face: lighter at the top, plain blue at the bottom.
  QLinearGradient face(QPointF(0, 22), QPointF(0, 106));
  face.setColorAt(0, kBlue.lighter(125));
  face.setColorAt(1, kBlue);
  p.setBrush(face);
  p.drawRoundedRect(QRectF(22, 22, 84, 84), 10, 10);
  // A white cross, the mark of a hospital.
  p.setBrush(Qt::white);
  p.drawRect(QRectF(55, 34, 18, 60));
  p.drawRect(QRectF(34, 55, 60, 18));
  p.setBrush(kRed);
  p.drawRect(QRectF(58.5, 58.5, 11, 11));
  return c.Done();
}

// A globe in white outline: a circle from 3 to 21, a narrow meridian ellipse 8 wide, the equator
// and the central meridian, and two parallels at 7.5 and 16.5.
QPixmap WebSitePicture() {
  TCanvas c(24);
  QPainter& p = c.painter;
  p.setPen(QPen(Qt::white, 1.6));
  p.setBrush(Qt::NoBrush);
  QRectF globe(3, 3, 18, 18);
  p.drawEllipse(globe);
  p.drawEllipse(QRectF(8, 3, 8, 18));
  p.drawLine(QPointF(3.5, 12), QPointF(20.5, 12));
  p.drawLine(QPointF(12, 3), QPointF(12, 21));
  p.drawLine(QPointF(5.5, 7.5), QPointF(18.5, 7.5));
  p.drawLine(QPointF(5.5, 16.5), QPointF(18.5, 16.5));
  return c.Done();
}

// A speech bubble: a rounded box from (5,6) to (27,21) and a triangular tail hanging from its
// bottom edge down to (9,26).
QPixmap SocialPicture() {
  TCanvas c(32);
  QPainter& p = c.painter;
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(5, 6, 22, 15), 4, 4);
  QPainterPath tail;
  tail.moveTo(10, 20);
  tail.lineTo(9, 26);
  tail.lineTo(16, 20);
  p.drawPath(tail);
  p.setBrush(QColor(0x64, 0x64, 0x64));
  // Three grey dots 3 across, at x 10, 15 and 20 on row 12.
  for (int i = 0; i < 3; ++i) p.drawEllipse(QRectF(10 + i * 5, 12, 3, 3));
  return c.Done();
}

QPixmap ListPicture() {
  TCanvas c(16);
  QPainter& p = c.painter;
  p.setPen(QPen(kGray, 1));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(2.5, 1.5, 11, 13));
  p.setPen(QPen(kBlue, 1.4));
  for (int i = 0; i < 4; ++i) p.drawLine(QPointF(5, 4.5 + i * 2.6), QPointF(11, 4.5 + i * 2.6));
  return c.Done();
}

// Two sheets. The front white one is offset by (5,3) and drawn second, so it covers the lower
// right of the grey back sheet.
QPixmap CopyPicture() {
  TCanvas c(16);
  QPainter& p = c.painter;
  p.setPen(QPen(kGray, 1));
  p.setBrush(QColor(0xE4, 0xE7, 0xEB));
  p.drawRect(QRectF(1.5, 1.5, 8, 10));
  p.setBrush(Qt::white);
  p.setPen(QPen(kBlue, 1));
  p.drawRect(QRectF(6.5, 4.5, 8, 10));
  return c.Done();
}

}  // namespace halvenk
