#pragma once
#include "report/Report.h"

#include <QList>
#include <QRectF>
#include <QString>

namespace ReportBarcodes {
// The bars of data's symbol, scaled to fill rect (mm). With a module width
// (mm, above 0) the symbol keeps that width per module from rect's left
// instead, as a barcode font would, and is narrowed only when it would not
// fit rect. False, with the encoder's reason, for data the symbology cannot
// carry (an EAN-13 whose check digit is wrong, a character Code 39 does not have).
bool bars(BarcodeType type, const QString &data, const QRectF &rect, QList<QRectF> *bars, QString *error,
          double moduleWidth = 0);
}
