#pragma once
#include <QDialog>
#include <QList>
#include <functional>

class CoverBox;
class Dataset;
class HolderDisplay;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class RegistryCodeBox;
class TableDataset;

// "Cadastro de Filmes/CD/DVD/Games": the title copies, one row of TabLocacao
// per physical copy, walked in code order. The plain code box finds a copy
// by its code, compared exactly; an unknown code answered "Sim" starts a new
// row that waits in insert until "&Confirme " writes it (after checking the
// code against the database), so "&Retornar" before that keeps nothing; an
// existing copy typed into is written by "&Confirme ", a move or "&Retornar".
// A refused save is shown and the row stays on screen. Beside the status
// stands who holds the copy; the cover is the copy code + ".jpg" in the
// pictures folder. The status toggle needs a supervisor.
class TFormFilme : public QDialog
{
    Q_OBJECT
public:
    explicit TFormFilme(QWidget *parent = nullptr);
    ~TFormFilme() override;

    QLineEdit *EditCodigo = nullptr;
    QComboBox *ComboTipo = nullptr;
    QComboBox *ComboGenero = nullptr;
    QComboBox *ComboValor = nullptr;   // "Cod Tab Locação"
    QList<QLineEdit *> DataBoxes;      // "Dub/Leg", "Nome", "Diretor", "Artista"
    QLineEdit *EditNome = nullptr;
    QLineEdit *EditArtista = nullptr;
    QLineEdit *EditDataCompra = nullptr;
    QLineEdit *EditCusto = nullptr;
    QList<QLineEdit *> InfoBoxes;      // "Classificação" to "Tipo Audio"
    QLineEdit *EditLocacoes = nullptr; // "Num de Locações", read-only
    QLineEdit *EditOriginal = nullptr; // "Título Original"
    QPlainTextEdit *MemoResumo = nullptr;
    QPlainTextEdit *MemoExtras = nullptr;
    QLineEdit *EditStatus = nullptr;
    HolderDisplay *Holder = nullptr;
    CoverBox *Cover = nullptr;
    QTabWidget *Tabs = nullptr;
    RegistryCodeBox *Code = nullptr;

    QPushButton *BtnPrimeiro = nullptr;
    QPushButton *BtnAnterior = nullptr;
    QPushButton *BtnProximo = nullptr;
    QPushButton *BtnUltimo = nullptr;
    QPushButton *BtnNovo = nullptr;
    QPushButton *BtnPesquisar = nullptr;
    QPushButton *BtnExcluir = nullptr;
    QPushButton *BtnHistorico = nullptr;
    QPushButton *BtnStatus = nullptr;
    QPushButton *BtnFoto = nullptr;
    QPushButton *BtnConfirme = nullptr;
    QPushButton *BtnRetornar = nullptr;

    void NovoClick();
    void PesquisarClick();
    void ExcluirClick();
    void HistoricoClick();
    void StatusClick();
    void InserirFotoClick();
    void fotoClick(); // the cover of the code in the code box, again
    void ConfirmeClick();
    void RetornarClick();

    // The picture-open dialog of "Inserir Foto"; tests put their own pick in.
    std::function<QString()> choosePicture;

private:
    QWidget *makeMain();
    QWidget *makeInformacao();
    QWidget *makeResumo();
    QWidget *makeExtras();
    QWidget *makeSide();
    void wireEnter();
    void move(void (Dataset::*step)());
    void showCopy();
    void closeTables();

    TableDataset *rows = nullptr;
};
