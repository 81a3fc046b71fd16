/*
 * Turns barcode data into bar rectangles in millimetres using zint. A symbol is created, encoded
 * into zint's vector output, and each vector rectangle is scaled into rect. There is no state
 * shared between calls.
 */
#include "report/ReportBarcode.h"

#include <zint.h>

#include <memory>

namespace ReportBarcodes {

bool bars(BarcodeType type, const QString &data, const QRectF &rect, QList<QRectF> *bars, QString *error, double moduleWidth)
{
    bars->clear();
    // The deleter frees the symbol on every return path, including the error returns.
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(), &ZBarcode_Delete);
    if (!symbol) {
        if (error)
            *error = QStringLiteral("sem memória para o código de barras");
        return false;
    }
    // Any type other than Code39 is encoded as EANX.
    symbol->symbology = type == BarcodeType::Code39 ? BARCODE_CODE39 : BARCODE_EANX;
    symbol->show_hrt = 0;
    symbol->whitespace_width = 0;
    // Surrounding spaces are dropped. Qt's Latin-1 conversion turns characters outside Latin-1
    // into '?', which zint then judges.
    const QByteArray bytes = data.trimmed().toLatin1();
    const int rc = ZBarcode_Encode_and_Buffer_Vector(symbol.get(), reinterpret_cast<const unsigned char *>(bytes.constData()),
                                                     int(bytes.size()), 0);
    // Codes below ZINT_ERROR are warnings, and the symbol is still drawn.
    if (rc >= ZINT_ERROR || !symbol->vector) {
        if (error)
            *error = QString::fromLatin1(symbol->errtxt);
        return false;
    }
    const zint_vector *v = symbol->vector;
    if (v->width <= 0 || v->height <= 0)
        return false;
    // Example: rect 40 mm wide, vector 190 units, symbol 95 modules, moduleWidth 0.33. The fill
    // scale is 0.21; the module scale is 0.33*95/190 = 0.165. The smaller wins, so the bars span
    // 31.35 mm from rect's left.
    double sx = rect.width() / v->width;
    // The vector's units are not modules (it draws a module two units wide); the symbol's width is.
    if (moduleWidth > 0 && symbol->width > 0)
        sx = qMin(sx, moduleWidth * symbol->width / v->width);
    // Height always fills rect, whatever the module width.
    const double sy = rect.height() / v->height;
    for (const zint_vector_rect *r = v->rectangles; r; r = r->next)
        bars->append(QRectF(rect.left() + r->x * sx, rect.top() + r->y * sy, r->width * sx, r->height * sy));
    return true;
}

}
