#pragma once
#include "report/Report.h"

#include <QList>
#include <QRectF>
#include <QString>

namespace ReportBarcodes {
// The bars of data's symbol, scaled to fill rect (mm). False, with the
// encoder's reason, for data the symbology cannot carry (an EAN-13 whose
// check digit is wrong, a character Code 39 does not have).
bool bars(BarcodeType type, const QString &data, const QRectF &rect, QList<QRectF> *bars, QString *error);
}
