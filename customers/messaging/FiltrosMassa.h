#pragma once

#include <QGroupBox>
#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ClientDataSet;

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
    // The customer lookup: true when a row was confirmed (left in DMClient->cdsConsCliente).
    bool localizarCliente();
    void localizarVendedor();
};

// A typed code filter: "*" (or empty) for all, otherwise an integer; raises Error for text
// that is no number.
int codigoFiltro(const QLineEdit *edit, const QString &nome);
constexpr int kTodos = -1;
