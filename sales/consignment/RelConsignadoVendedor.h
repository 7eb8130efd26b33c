#pragma once

#include "core/FormBaseRelatorio.h"

// What the two seller-consignment period reports share: the six totals the screen copies in
// and the summary per item status and seller, as memo columns.
class TfRelConsignadoBase : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelConsignadoBase(QObject *owner = nullptr);

    Report::Label *rlTotal = nullptr, *rlTotalPecas = nullptr, *rlTotalPecasCusto = nullptr,
                  *rlTotalSaldo = nullptr, *rlTotalPecasSaldo = nullptr,
                  *rlTotalPecasSaldoCusto = nullptr;
    Report::Memo *RLMemoTipo = nullptr, *RLMemoQtd = nullptr, *RLMemoDev = nullptr,
                 *RLMemoAcerto = nullptr, *RLMemoSaldo = nullptr, *RLMemoSubtotal = nullptr,
                 *RLMemoSubTotalCusto = nullptr, *RLMemoVendedor = nullptr;

    // One summary line per row of a status-and-seller summary (STATUS, QUANTIDADE,
    // QUANT_DEVOLVIDA, QTD_ACERTADO, SALDO, SUBTOTAL, SUBTOTALCUSTO, VENDEDOR).
    void preencheResumo(ClientDataSet *resumo);

protected:
    // The title, the columns of the detail and the summary band.
    void monta(const QString &titulo, const std::vector<std::tuple<double, double, const char *, const char *>> &colunas);
};

// The consigned items of a period, one line each; or the document of one consignment that the
// consignment screen prints, for the seller (to sign) or for the office (with the costs).
class TfRelConsignadoVendedor : public TfRelConsignadoBase
{
    Q_OBJECT
public:
    explicit TfRelConsignadoVendedor(QObject *owner = nullptr);
    enum class Documento { Vendedor, Administrativo };
    // The consignment's document over its lines (TDMRelClient's cdsVendedorConsigRel); the
    // caller puts the consignment's totals into the total labels.
    explicit TfRelConsignadoVendedor(Documento documento, QObject *owner = nullptr);
    Report::Definition &RLReportDetalhado = RLReport;
};
