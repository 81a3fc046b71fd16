/*
 * Locates the two contract documents in the data folder, loads and saves them, and prints a
 * contract for one customer. Both printouts first disable the caller's button through ButtonBusy,
 * then need currentCustomer to make the customer's row current in TabCliente before any customer
 * data is read. The 40-column printout reads its text file first, builds its lines with
 * contract40Lines and shows them in the text viewer. The A4 printout filters TabCliente to the
 * customer for the TFormCliQui2 preview and lifts the filter afterwards.
 */
#include "documents/RentalContracts.h"

#include "catalog/CustomerRegistry.h"

#include "data/ConnectionLoss.h"
#include "files/DataFolder.h"
#include "data/Dataset.h"
#include "files/LineFile.h"
#include "widgets/Messages.h"
#include "files/Picture.h"
#include "print/PrintBuffer.h"
#include "print/Rtf.h"
#include "files/SafeFile.h"
#include "shell/SharedState.h"
#include "shell/UnitBiblioteca.h"
#include "documents/UnitCliQui2.h"
#include "printing/UnitImprime.h"
#include "database/UnitTabela.h"
#include "printing/UnitVisao.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTextDocument>

namespace RentalContracts {

QString contract40Path() { return DataFolder::file(QStringLiteral("contrato40.doc")); }

QString contractA4Path() { return DataFolder::file(QStringLiteral("contratoA4.doc")); }

QStringList reflow(const QStringList &paragraphs, int columns) { return ReflowLines(paragraphs, columns); }

QStringList contract40Lines(const Customer40 &customer, const QStringList &document)
{
    QStringList lines{QStringLiteral("RECIBO DE PAGAMENTO"),
                      CompanyName.left(30),
                      CompanyAddress.left(30),
                      CompanyCity + QStringLiteral(" - ") + CompanyState,
                      QStringLiteral("Cliente : "),
                      customer.name,
                      customer.address,
                      customer.city + QStringLiteral("  ") + customer.state,
                      QStringLiteral("Dependentes: ")};
    // Only four of the five dependants print; value gives an empty line for a missing one, so the
    // heading keeps its length.
    for (int i = 0; i < 4; ++i)
        lines.append(customer.dependants.value(i));
    lines.append(QString());
    return lines + reflow(document);
}

bool saveContract40(const QString &text, QString *error)
{
    // The editor's own wrapping is on screen only: its paragraphs are the lines.
    const QStringList paragraphs = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    return LineFile::save(contract40Path(), paragraphs, error);
}

bool loadContractA4(QTextDocument *document)
{
    // Cleared first, so each failing return below leaves the document empty.
    document->clear();
    QFile file(contractA4Path());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return false;
    // A text written elsewhere shows as the rich-text control would show it: as plain text.
    if (!Rtf::fromRtf(bytes, document))
        document->setPlainText(LineFile::load(contractA4Path()).join(QLatin1Char('\n')));
    return true;
}

bool saveContractA4(const QTextDocument &document, QString *error)
{
    return SafeFile::write(contractA4Path(), Rtf::toRtf(document), error);
}

}

namespace {

// The printout's button, disabled while it runs and enabled again however it ends.
class ButtonBusy
{
public:
    explicit ButtonBusy(QAbstractButton *button) : m_button(button)
    {
        if (m_button)
            m_button->setEnabled(false);
    }
    ~ButtonBusy()
    {
        if (m_button)
            m_button->setEnabled(true);
    }
    ButtonBusy(const ButtonBusy &) = delete;
    ButtonBusy &operator=(const ButtonBusy &) = delete;

private:
    // A QPointer, so the destructor skips a button deleted while the printout ran.
    QPointer<QAbstractButton> m_button;
};

const QString CodeField = QStringLiteral("CODIGO");

RentalContracts::Customer40 customerOf(Dataset &clientes)
{
    RentalContracts::Customer40 c;
    c.name = clientes.text(QStringLiteral("NOME"));
    c.address = clientes.text(QStringLiteral("ENDERECO"));
    c.city = clientes.text(QStringLiteral("CIDADE"));
    c.state = clientes.text(QStringLiteral("ESTADO"));
    for (int i = 1; i <= 5; ++i)
        c.dependants.append(clientes.text(QStringLiteral("DEPEN%1").arg(i)));
    return c;
}

// Makes the customer's row current in clientes, opening it when closed; a
// contract printed without its customer's data would look like one made
// out to nobody, so false, after telling why, when the row cannot be read.
bool currentCustomer(Dataset &clientes, int code, QWidget *parent)
{
    // The reconnect offer names the calling window, or "Contrato" when there is no parent.
    const QString where = parent ? parent->window()->windowTitle() : QStringLiteral("Contrato");
    QString why;
    for (;;) {
        if (clientes.active() || clientes.open()) {
            // Found: the row is current and nothing is reported.
            if (clientes.locate(CodeField, code))
                return true;
            // A read error is preferred over the last general error as the reason shown.
            why = clientes.readError().isEmpty() ? clientes.lastError() : clientes.readError();
            // No error at all means the code is simply not in the table; a retry could not help,
            // so this ends at once. The code is padded to six digits: 42 shows as 000042.
            if (why.isEmpty()) {
                Messages::error(QStringLiteral("** O contrato não foi impresso: o cliente %1 não foi encontrado.").arg(code, 6, 10, QLatin1Char('0')));
                return false;
            }
        } else {
            why = clientes.lastError();
        }
        // A refused reconnect ends the loop; an accepted one retries the open and the lookup from
        // the top.
        if (!ConnectionLoss::offerReconnect(where, why))
            break;
    }
    Messages::error(QStringLiteral("** O contrato não foi impresso: os dados do cliente não puderam ser lidos.\n** %1").arg(why));
    return false;
}

}

bool PrintContract40(int customerCode, QWidget *parent, QAbstractButton *button)
{
    ButtonBusy busy(button);
    bool read = false;
    // The document is read before the tables are touched, so a missing file never moves the
    // current customer.
    const QStringList document = LineFile::load(RentalContracts::contract40Path(), &read);
    if (!read) {
        Messages::error(QStringLiteral("Não foi possível abrir o arquivo \"%1\".")
                            .arg(QDir::toNativeSeparators(RentalContracts::contract40Path())));
        return false;
    }
    TTabela *t = Tabela();
    // Another customer's data, or none, must never print under this one's contract.
    if (!t || !currentCustomer(*t->TabCliente, customerCode, parent))
        return false;
    const RentalContracts::Customer40 customer = customerOf(*t->TabCliente);
    PrintBuffer impvorim;
    PrepareBuffer(&impvorim);
    for (const QString &line : RentalContracts::contract40Lines(customer, document))
        impvorim.addLine(line);
    ShowInViewer(impvorim.lines().join(QLatin1Char('\n')), parent);
    return true;
}

bool PrintContractA4(int customerCode, QWidget *parent, QAbstractButton *button)
{
    ButtonBusy busy(button);
    TTabela *t = Tabela();
    if (!t)
        return false;
    Dataset *clientes = t->TabCliente;
    // The filter comes off first so the lookup is not limited to rows an earlier filter left
    // visible.
    clientes->setFiltered(false);
    if (!currentCustomer(*clientes, customerCode, parent))
        return false;
    // From here the report sees only this customer's row.
    clientes->setFilter(Predicate::equal(CodeField, customerCode));
    clientes->setFiltered(true);
    {
        TFormCliQui2 form(clientes, t->TabEmpresa, customerCode);
        form.QRImage1->setImage(CustomerPhoto::load(QString::number(customerCode)));
        form.Preview(parent);
    }
    // The customer is located again once the filter is off, leaving their row current for the
    // registry.
    clientes->setFiltered(false);
    clientes->locate(CodeField, customerCode);
    return true;
}
