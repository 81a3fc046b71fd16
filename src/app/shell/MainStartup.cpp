/*
 * Start-up helpers for the main window that work without any widgets. They read the serial
 * settings file line by line, creating it with defaults when it is missing, and copy the result
 * into the shared serial globals. They also check whether the machine's short date format yields
 * dd/mm/yy and build the status line text.
 */
#include "shell/MainStartup.h"

#include "files/DataFolder.h"
#include "files/LineFile.h"
#include "shell/SharedState.h"

namespace MainStartup {

namespace {
// The defaults are in file order: port, baud, parity, data bits, stop bits and enabled. Index n
// here is the fallback for line n and for the nth SerialSettings field.
const QStringList serialDefaults = {QStringLiteral("COM1"), QStringLiteral("2400"), QStringLiteral("0"),
                                    QStringLiteral("7"),    QStringLiteral("1"),    QStringLiteral("N")};
}

QString serialSettingsFile() { return DataFolder::file(QStringLiteral("PORTA.INI")); }

SerialSettings loadSerialSettings(const QString &path, QString *writeError)
{
    QStringList lines;
    // When the file is missing, lines stays empty, so every field comes from the defaults whether
    // or not the save succeeds.
    if (LineFile::exists(path))
        lines = LineFile::load(path);
    else
        LineFile::save(path, serialDefaults, writeError);
    auto at = [&lines](int n) { return LineFile::line(lines, n, serialDefaults.at(n)); };
    return {at(0), at(1), at(2), at(3), at(4), at(5)};
}

void applySerialSettings(const SerialSettings &s)
{
    SerialPortName = s.portName;
    SerialBaud = s.baud;
    SerialParity = s.parity;
    SerialDataBits = s.dataBits;
    SerialStopBits = s.stopBits;
    SerialEnabled = s.enabled;
}

// Returns the first character that is not a letter, a quote or a space. "yyyy-MM-dd" gives "-",
// and a format with no such character, such as "ddMMyy", gives a null QChar.
QChar dateSeparator(const QString &shortDateFormat)
{
    for (const QChar c : shortDateFormat)
        if (!c.isLetter() && c != QLatin1Char('\'') && !c.isSpace())
            return c;
    return QChar();
}

bool dateFormatNeedsInstructions(const QString &systemShortDateFormat, const QDate &today)
{
    const QChar sep = dateSeparator(systemShortDateFormat);
    // Only the separator comes from the format; the day, month, two-digit year order is always
    // this code's. Day 5, month 3, year ending 07 gives "05/03/07" with "/", so the result is
    // false. With "." it gives "05.03.07", and with no separator it gives the 6-character
    // "050307", and both return true.
    const QString shown = QStringLiteral("%1%2%3%4%5")
                              .arg(today.day(), 2, 10, QLatin1Char('0'))
                              .arg(sep.isNull() ? QString() : QString(sep))
                              .arg(today.month(), 2, 10, QLatin1Char('0'))
                              .arg(sep.isNull() ? QString() : QString(sep))
                              .arg(today.year() % 100, 2, 10, QLatin1Char('0'))
                              .trimmed();
    return shown.size() != 8 || shown.at(2) != QLatin1Char('/') || shown.at(5) != QLatin1Char('/');
}

QStringList dateFormatInstructions()
{
    return {
        QStringLiteral("O formato da data em seu computador"),
        QStringLiteral("precisa ser corrigido."),
        QStringLiteral("O formato correto é DD/MM/AA, "),
        QStringLiteral("os passos para resolver esse problema "),
        QStringLiteral("são os seguintes:"),
        QStringLiteral("Iniciar , Configurações , Painel de Controle"),
        QStringLiteral("selecionar \"opções regionais e de idioma\""),
        QStringLiteral("selecionar pesonalizado.. Data.. e selecionar"),
        QStringLiteral("o formato DD/MM/AA."),
    };
}

QString statusLine(const QString &operatorName, bool localFallback)
{
    // The localFallback notice is appended only when the server could not be reached, after the
    // same "    /    " divider.
    QString line = QStringLiteral("Operador: ") + operatorName + QStringLiteral("    /    F2-Calculadora  F3-Calendario");
    if (localFallback)
        line += QStringLiteral("    /    BANCO LOCAL: sem o servidor, os dados deste terminal ficam só nele");
    return line;
}

}
