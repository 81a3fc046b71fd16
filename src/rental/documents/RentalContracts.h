#pragma once
#include <QString>
#include <QStringList>

class QAbstractButton;
class QTextDocument;
class QWidget;

// The rental contract's two documents in the data folder, which the store
// writes in the contract editors, and the two printouts the customer
// registry makes of them for one customer.
namespace RentalContracts {

// Plain text, one paragraph a line, lines ending in CR LF.
QString contract40Path();
// Rich text.
QString contractA4Path();

// The width of the 40-column printout: the document is re-flowed to it by
// characters, so the paper shows what the editor's wrapping shows.
constexpr int Columns = 40;

// Each paragraph as the lines of at most columns characters it prints on:
// broken at spaces (the spaces at a break are left out), a word longer than
// a line cut where the line ends; an empty paragraph stays an empty line.
QStringList reflow(const QStringList &paragraphs, int columns = Columns);

// What the 40-column printout reads of a customer.
struct Customer40
{
    QString name;
    QString address;
    QString city;
    QString state;
    QStringList dependants; // DEPEN1 to DEPEN5
};

// The printout's lines: the store (company fields of the login), the
// customer with the first four dependants, an empty line, then the document
// re-flowed.
QStringList contract40Lines(const Customer40 &customer, const QStringList &document);

// The 40-column text written whole: the editor's paragraphs, each ending in
// CR LF. The old document stays until the new one is complete.
bool saveContract40(const QString &text, QString *error = nullptr);

// The A4 document into document: a missing or empty file gives an empty
// document and false; a file that is not rich text is taken as plain text.
bool loadContractA4(QTextDocument *document);
bool saveContractA4(const QTextDocument &document, QString *error = nullptr);

}

// The registry's two contract buttons, for the customer of that code in
// TabCliente. While a printout runs its button (when given) is disabled;
// it is enabled again on every way out.
//
// Neither prints without the customer's row: a customer that is not found,
// or customers that cannot be read, are reported and nothing is shown (false).
//
// 40 columns: contrato40.doc with the customer's data in the text viewer. A
// missing or unreadable document is reported and nothing is shown (false).
bool PrintContract40(int customerCode, QWidget *parent = nullptr, QAbstractButton *button = nullptr);
// A4 (TFormCliQui2) in the report preview: TabCliente is filtered to the
// customer while it runs; afterwards the filter is off and the customer's
// row is current again.
bool PrintContractA4(int customerCode, QWidget *parent = nullptr, QAbstractButton *button = nullptr);
