#pragma once

#include "core/FormBaseDialogo.h"
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>

class ClientDataSet;
class DataGrid;
class QPushButton;
class XlsxPlanilha;

// A supplier quotation: up to three suppliers priced one list of products; each product is
// bought from the supplier chosen for it.
namespace CotacaoFornecedor {

struct Linha
{
    QString produto;
    double qtde = 0;
    QString unidade;
    std::array<QString, 3> fornecedor;
    std::array<QString, 3> contato;
    std::array<std::optional<double>, 3> valor; // empty when the cell was no number
    bool importar = true;
    int escolhido = 1; // 1, 2 or 3
};

// The supplier with the lowest price above zero; the lower number on a tie; 1 when none.
int MaisBarato(const std::array<std::optional<double>, 3> &valores);

// A number as the sheet gives it: a number cell, or a text written either way ("12,50",
// "1.234,56", "12.5"). Empty when it is no number.
std::optional<double> Numero(const QVariant &celula);

// The quotation rows of a workbook's first sheet: suppliers and contacts from row 2 (columns
// D-I), products from row 4 to the row before the last used one (its totals row). A quantity
// that is no number ends the read: the rows before it come back and erro tells why.
QList<Linha> Ler(const XlsxPlanilha &planilha, QString &erro);

// Writes one purchase order per supplier that has rows chosen and marked for import, creating
// the suppliers and products not registered yet, all in one transaction. Answers the new
// orders' numbers; raises Error with the user's message when a write fails (nothing is kept).
// `progresso` is told each supplier pass (1, 2, 3).
QList<int> Importar(const QList<Linha> &linhas, int idEmpresa, int idUsuario,
                    const std::function<void(int)> &progresso = {});

} // namespace CotacaoFornecedor

// "Importar Pedido": reads a quotation workbook into a list where the user marks what to import
// and from which supplier, then writes the orders.
class TfImportarPedido : public TfFormBaseDialogo
{
    Q_OBJECT
public:
    explicit TfImportarPedido(QWidget *owner = nullptr);
    ~TfImportarPedido() override;

    ClientDataSet *cdsPedidos;
    DataGrid *GridPedidos;
    QPushButton *btnAbrirExcel;
    QPushButton *btnImportarPedido;
    QPushButton *btnSair;

    // Asks for the workbook; a test answers it. Empty when the user gave none.
    std::function<QString()> escolherArquivo;

    // Where the working list is kept between sessions: the user's data folder.
    static QString arquivoLista();

public slots:
    void FormShow();
    void FormClose();
    void AbrirArquivoExcelClick();
    // Reads a workbook into the list (the action's second half).
    void LerArquivo(const QString &fileName);
    void ImportarPedidoClick();
    // Toggles the mark of a cell of "Importar" or "Marcar 1" to "Marcar 3".
    void GridPedidosCellClick(int linha, const QString &campo);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QList<CotacaoFornecedor::Linha> linhasDaLista() const;
};
