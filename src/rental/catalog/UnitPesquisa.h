#pragma once
#include <QDialog>
#include <QList>

class CoverBox;
class Dataset;
class HolderDisplay;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TableDataset;

// "Pesquisa de Filmes/Games/DVD/Cd": the counter's read-only view of the
// copies of TabLocacao in name order, with who holds each and its cover; it
// finds a copy by name or by genre, opens its reservations and history, and
// flips its status after a supervisor's confirmation (the one write it
// makes). Closed, it leaves TabLocacao unfiltered and in code order.
class TFormPesquisa : public QDialog
{
    Q_OBJECT
public:
    explicit TFormPesquisa(QWidget *parent = nullptr);
    ~TFormPesquisa() override;

    QList<QLineEdit *> Boxes; // every box of the copy, all read-only
    QLineEdit *EditCodigo = nullptr;
    QLineEdit *EditNome = nullptr;
    QLineEdit *EditStatus = nullptr;
    QPlainTextEdit *MemoResumo = nullptr;
    QPlainTextEdit *MemoExtras = nullptr;
    HolderDisplay *Holder = nullptr;
    CoverBox *Cover = nullptr;

    QPushButton *BtnPrimeiro = nullptr;
    QPushButton *BtnAnterior = nullptr;
    QPushButton *BtnProximo = nullptr;
    QPushButton *BtnUltimo = nullptr;
    QPushButton *BtnNome = nullptr;    // "Pesquisa" / "Nome"
    QPushButton *BtnGenero = nullptr;  // "Pesquisa" / "Genero"
    QPushButton *BtnReservar = nullptr;
    QPushButton *BtnHistorico = nullptr;
    QPushButton *BtnStatus = nullptr;  // "Inverte" / "Situação"
    QPushButton *BtnRetornar = nullptr;

    void NomeClick();
    void GeneroClick();
    void ReservarClick();
    void HistoricoClick();
    void StatusClick();

private:
    QWidget *makeMain();
    QWidget *makeInformacao();
    QWidget *makeExtras();
    QWidget *makeSide();
    QLineEdit *box(QWidget *parent, const QString &field);
    void move(void (Dataset::*step)());
    void orderByName();
    void showCopy();
    void closeTables();

    TableDataset *rows = nullptr;
    bool readable = false; // every dataset the screen reads is open
};
