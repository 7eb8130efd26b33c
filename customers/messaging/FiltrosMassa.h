#pragma once

#include "platform/report/GridExport.h"

#include <QGroupBox>
#include <QList>

#include <functional>
#include <memory>

class DataGrid;
class QCheckBox;
class QDialog;
class QMenu;
class QStatusBar;
class QVBoxLayout;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class ClientDataSet;
class TfFormBaseConsulta;

// A combo of "Nenhum" and one entry per row of a table, with the rows' ids beside it.
struct ComboComIds
{
    QComboBox *combo = nullptr;
    QList<int> ids;
    // Fills from the open dataset: the text of each row, its ID.
    void carregar(ClientDataSet *ds, const std::function<QString(ClientDataSet *)> &texto);
    int idEscolhido() const;
};

// The customer filters the mass e-mail and SMS screens share, and the selection condition
// they make.
class FiltrosClienteMassa : public QGroupBox
{
    Q_OBJECT
public:
    explicit FiltrosClienteMassa(QWidget *parent = nullptr);

    QLineEdit *edtCodCliente, *edtCodVendedor;
    QLabel *lblNomeCliente, *lblNomeVendedor;
    QPushButton *btnLocalizaCliente, *btnLocalizaVendedor;
    QPushButton *lblTodosCliente, *lblTodosVendedor;
    QComboBox *cbAtivo, *cbSexo;
    ComboComIds municipio, tipoCliente, grauEscolar, formacao, ocupacao;

    // Reopens the lists and fills the combos, "Nenhum" chosen in each.
    void carregar();
    // The condition of the customer selection; raises Error when a typed code is no number.
    QString condicao(int idEmpresa) const;
    // The customer lookup: true when a row was confirmed (left in customersData().cdsConsCliente).
    bool localizarCliente();
    void localizarVendedor();
};

namespace FiltrosMassa {

// The name beside a filter's code while no row names it.
inline const QString kSemNome = QStringLiteral("____________________________");

} // namespace FiltrosMassa

// A filter's search: the row the user confirms gives the code (its ID) and the name (its
// `campo`); a confirmed search with no row leaves "Nenhum registro encontrado." as the name.
// The search is gone before the row is read; `ds` is closed after.
void localizarFiltro(std::unique_ptr<TfFormBaseConsulta> consulta, ClientDataSet *ds, QLineEdit *codigo,
                     QLabel *nome, const QString &campo);

// A typed code filter: "*" (or empty) for all, otherwise an integer; raises Error for text
// that is no number.
int codigoFiltro(const QLineEdit *edit, const QString &nome);
constexpr int kTodos = -1;

// A list row's number as the status bar shows it: three digits, zero-padded.
QString tresDigitos(int n);

// Flips the tick of a row of a mass screen's list: Marcar and the xCheck column shown.
void alternarMarca(ClientDataSet *ds, int row);

// A mass screen's list: the given columns, xCheck as the tick box, read only; a click on a row
// calls aoClicar with the row.
DataGrid *gradeMarcavel(QWidget *tela, QWidget *parent, const char *name, ClientDataSet *ds,
                        const QStringList &colunas, const std::function<void(int)> &aoClicar);

// The two "use the first / second address" boxes of a tab, both ticked; texto gets " 1" and " 2".
void caixasUsar(QWidget *parent, const QString &texto, const char *n1, const char *n2, QCheckBox *&c1,
                QCheckBox *&c2);

// The boxes and buttons of a tab side by side, the rest of the row left empty.
QHBoxLayout *linhaAcoes(std::initializer_list<QWidget *> widgets);

// The bottom of a mass screen: export and close buttons, the export menu (one entry per format,
// exporting the grid gradeAtual gives) and the status bar.
struct RodapeMassa
{
    QPushButton *btnExportacao, *btnFechar;
    QMenu *pmExportacao;
    QStatusBar *StatusBar;
};
RodapeMassa rodapeMassa(QDialog *tela, QVBoxLayout *layout, const std::function<DataGrid *()> &gradeAtual,
                        const GridExport::WriteWrapper &wrapper = {});
