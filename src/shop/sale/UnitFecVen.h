#pragma once
#include "data/LostCommit.h"
#include "sale/SaleCloser.h"
#include "sale/SaleClosing.h"

#include <QDialog>
#include <QStringList>
#include <memory>
#include <optional>

class Dataset;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Fechar Venda": the closing of a shop sale, opened by the sale screen's
// F5, maximized and modal. It takes the kind, the customer, the discount and
// the amount given, and books the sale through bookSale in one transaction;
// the coupon goes to the viewer only once that is committed. A refusal keeps
// the window open with its reason and nothing written. Only "&Retornar"
// gives the sale up; Escape and the close box hand it back kept.
class TFormFecVen : public QDialog
{
    Q_OBJECT
public:
    // customers: the data module's customer dataset, open in code order.
    TFormFecVen(const OpenSale &sale, Dataset &customers, const QSqlDatabase &db, QWidget *parent = nullptr);

    QComboBox *ComboBox1 = nullptr;    // "Tipo de Venda"
    QLineEdit *EditCodigo = nullptr;   // "Cliente/Código"
    QPushButton *BtnBusca = nullptr;   // "&Busca"
    QLabel *LabelCliente = nullptr;    // "Consumidor", "Cliente: " + NOME
    QLabel *LabelSaldo = nullptr;      // "Saldo devedo"
    QLabel *LabelValor = nullptr;      // "Valor da Venda"
    QLineEdit *EditPercent = nullptr;  // "Desconto" %
    QLineEdit *EditDesconto = nullptr; // "Desconto" R$
    QLabel *LabelSubTotal = nullptr;   // "Sub-Total"
    QLineEdit *EditEntregue = nullptr; // "Valor Entregue"
    QLabel *LabelTroco = nullptr;      // "Troco" / "Falta"
    QLabel *DisplayTroco = nullptr;
    QPushButton *BtnConfirmar = nullptr;
    QPushButton *BtnAlterar = nullptr;
    QPushButton *BtnRetornar = nullptr;

    void BuscaClick();
    void ConfirmarClick();
    void AlterarClick();
    void RetornarClick();

    const SaleClosing &closing() const { return m_closing; }
    SaleCloser::End end() const { return m_end; }
    // The coupon as it went to the viewer; empty when none was asked for.
    const QStringList &couponLines() const { return m_coupon; }

    void reject() override; // the close box and Esc: back to the sale, kept

private:
    void codeLeft();
    void percentLeft();
    bool discountLeft();
    bool givenLeft();
    void showLookup(const SaleClosing::Lookup &lookup);
    void showFigures();
    void booked(const SaleNumbers &numbers, bool printCoupon);
    // Looks for the sale written with token; found gets its numbers.
    LostCommit::Finder finder(qint64 token, std::optional<SaleNumbers> *found) const;

    SaleClosing m_closing;
    Dataset &m_customers;
    QString m_phone;
    QStringList m_message;
    SaleCloser::End m_end = SaleCloser::End::Returned;
    QStringList m_coupon;
    // A confirmation whose commit lost its answer and could not be looked
    // for: looked for again before the next try, never booked twice.
    qint64 m_unsettledToken = 0;
    bool m_unsettledPrint = false;
};

// The sale screen's closing: TFormFecVen over the data module.
class FecVenCloser : public SaleCloser
{
public:
    End close(const OpenSale &sale, QWidget *parent) override;
    static std::unique_ptr<SaleCloser> create();
};
