#pragma once

#include "core/FormSession.h"

#include <QString>

#include <functional>

class ClientDataSet;
class DataGrid;
class Field;
class QAction;
class QBoxLayout;
class QComboBox;
class QDateEdit;
class QDialog;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class RadioGroup;
class TfFormBase;


// Closes a screen: through the main window when the screen sits on one of its tab pages
// (FormSession::closePageHook), otherwise the screen's own window closes.
void FecharFormulario(QWidget *form);

// Refuses what was typed on a registry: the program comes to the front, the warning shows, the
// focus goes to the control at fault (when one is given) and the handler ends silently.
[[noreturn]] void recusarCampo(const QString &texto, QWidget *foco = nullptr);

// On leaving the municipality of an address being edited: the municipality's state goes into
// UF; a state the program does not know shows `aviso`, with the focus on the state's edit.
void copiarUFDoMunicipio(ClientDataSet *ds, QLineEdit *editUF, const QString &aviso);

// The title click of the screens' grids: the first click on a column sorts ascending by its
// field, the next one descending through an index named after the field with "_INV", the
// next one ascending again; then the first row. A field that cannot be sorted shows
// "Não é permitido ordernar pelo campo <title>." and aborts the handler.
void OrdenarPeloTitulo(DataGrid *grid, Field *field, int column);

// A widget put on a toolbar is shown and hidden through the toolbar's action for it: the
// action follows the widget's own visibility from now on.
void followVisibility(QWidget *widget, QAction *place);

// An edit on the parent bound to a field of the dataset, under the screen's name for it.
QLineEdit *criarCampo(QWidget *parent, const char *name, ClientDataSet *ds, const char *field);

// The identity and address edits the company-like registries share, created in this order
// (which is also the order the cursor walks them): the code (read only), the trade and legal
// names (typed in upper case), street, number, complement, district, the municipality chosen
// from the registry's municipalities, its state (read only) and the postcode.
struct CamposEndereco
{
    QLineEdit *DBEditID, *DBEditNome, *DBEditRazao, *DBEditEndereco, *DBEditNumero,
        *DBEditComplemento, *DBEditBairro;
    QComboBox *dblIDMunicipio;
    QLineEdit *DBEditUF, *DBEditCEP;
};
CamposEndereco criarCamposEndereco(QWidget *parent, ClientDataSet *ds);

// The record page of a plain registry of descriptions, in a form on the group box: the code
// (read only) and the description typed in upper case, up to 50 letters.
void criarCamposDescricao(QWidget *grupo, ClientDataSet *ds, const QString &rotuloDescricao,
                          QLineEdit *&DBEditID, QLineEdit *&DBEditDescricao);

// The OK / Cancelar row closing a settings dialog's layout, to the right: OK runs onOk as a
// handler (its errors told to the user), Cancelar rejects the dialog.
void criarBotoesOkCancelar(QDialog *dialog, QBoxLayout *layout, QPushButton *&bbOK,
                           QPushButton *&bbCancelar, std::function<void()> onOk);

// The six labels of a documents list's totals: how many and their gross and net values, of
// all and of those not closed.
struct RotulosTotais
{
    QLabel *quantidade, *bruto, *liquido, *quantidadeAbertos, *brutoAbertos, *liquidoAbertos;
};

// Counts and sums the visible rows of a list (none without a list or when it is closed) by its
// gross and net columns, and the same for the rows whose `situacao` is not `fechado`, into the
// labels; sums in "R$ #,##0.00".
void mostrarTotaisDocumentos(const ClientDataSet *lista, const QString &bruto,
                             const QString &liquido, const QString &situacao,
                             const QString &fechado, const RotulosTotais &rotulos);

// The controls a list page of documents (sales, quotes, orders) shares, which its screen takes
// in beside its form base.
struct ControlesListaDocumentos
{
    // The search: its kind (" Tipo de Pesquisa : ", "Período" or "Campos", the period chosen)
    // and the period, from today to today, with its captions "Período de :" and "à".
    RadioGroup *rgTipoPesquisa = nullptr;
    QDateEdit *dtpInicio = nullptr, *dtpFinal = nullptr;
    QLabel *lblPeriodo = nullptr, *lblPeriodoA = nullptr;
    // The totals under the list: how many and their gross and net values, of all and of those
    // not closed.
    QLabel *LQuantidade = nullptr, *LTotalValorBruto = nullptr, *LTotalValorLiquido = nullptr;
    QLabel *LQuantidadeNaoFechado = nullptr, *LTotalValorBrutoNaoFechado = nullptr,
           *LTotalValorLiquidoNaoFechado = nullptr;

    // Makes the search's controls on the bar; the caller places them.
    void criarPesquisaPeriodo(QWidget *barra);
    // Places them in the first two rows of the bar's grid: the kind over both rows in column
    // 0, the period's caption over its start in column 1, then "à" and the end.
    void colocarPesquisaPeriodo(QGridLayout *grade);
    // The panel "PTexto" at the foot of the page, each value after its caption (the six
    // captions in that order); the panel and the two quantity captions come back.
    struct Totais
    {
        QFrame *PTexto;
        QLabel *rotuloQuantidade, *rotuloQuantidadeNaoFechado;
    };
    Totais criarTotaisLista(QWidget *pagina, const QStringList &rotulos);
    // Shows the totals of the list's rows: how many, the sums of the `bruto` and `liquido`
    // columns, and the same for the rows whose `situacao` is not `fechado`; sums in
    // "R$ #,##0.00".
    void mostrarTotaisLista(const ClientDataSet *lista, const QString &bruto,
                            const QString &liquido, const QString &situacao,
                            const QString &fechado);
    // The code filter: puts the list on the row whose `chave` is the whole number typed, or
    // says "Nenhum registro encontrado para o Filtro !".
    static void localizarCodigo(ClientDataSet *lista, const QString &chave, const QString &codigo);
};

// The toolbar of a registry whose record page and history swap in place: the record's
// operations (by the profile's rights) with icon-only navigation, or only the navigation,
// captioned, to walk the history.
void barraCadastro(TfFormBase *form);
void barraHistorico(TfFormBase *form);

// While a report is built over a screen's list: the list's controls stop following it, and
// afterwards it is back on the row it stood on, its controls following again.
class ListaSuspensa
{
public:
    explicit ListaSuspensa(ClientDataSet *lista);
    ~ListaSuspensa();
    ListaSuspensa(const ListaSuspensa &) = delete;
    ListaSuspensa &operator=(const ListaSuspensa &) = delete;

private:
    ClientDataSet *m_lista;
    quint64 m_marca;
};
