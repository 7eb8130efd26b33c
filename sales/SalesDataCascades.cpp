// The dependents of a sale and a service order (receivables, customers' cheques, payment lines),
// removed by the program when a screen deletes or reopens their parent, each row with its audit
// row.
#include "sales/SalesData.h"

#include "data/ClientSession.h"
#include "data/UserFeedback.h"

namespace {

using L = AuditLabel;

// The audit columns of a receivable (after its ID).
const std::vector<AuditColumn> kCascadeLancamento = {
    {"ID"},         {"NUM_NOTA", L::Spaced}, {"ID_TIPO_DOCUMENTO"}, {"ID_CHEQUE_EXT"},
    {"ID_USUARIO"}, {"TIPO_LANCAMENTO"},     {"PARCELA"},           {"DT_VENCIMENTO"},
    {"VALOR"},      {"NUM_DOCUMENTO"},
};

// The audit columns of a customer's cheque; `origem` is the sale's or the order's number.
std::vector<AuditColumn> cascadeChequeColumns(const char *origem)
{
    return {{"ID"},
            {origem, L::Spaced},
            {"ID_EMPRESA", L::Spaced},
            {"ID_BANCO", L::Spaced},
            {"ID_USUARIO"},
            {"ID_CLIENTE", L::Spaced},
            {"ID_VENDEDOR", L::Spaced},
            {"EMISSAO", L::Spaced},
            {"VENCIMENTO", L::Spaced},
            {"VALOR"},
            {"CORRENTISTA", L::Spaced},
            {"CPF", L::Spaced},
            {"CNPJ", L::Spaced},
            {"NUM_CHEQUE", L::Spaced}};
}

// The audit columns of a payment line of a sale or an order.
std::vector<AuditColumn> cascadePagamentoColumns(const char *documento)
{
    return {{"ID"}, {documento}, {"ID_TIPOPAGAMENTO"}, {"DATA"}, {"VALOR"}};
}

} // namespace

// --- every row of a parent -----------------------------------------------------------------------

bool SalesData::ExcluirRegCupomAReceber(int iIDCupom, int iIDUsuario)
{
    return removeAllAudited(
        {clientSession().cdsAuxiliar__,
         QStringLiteral(" Select * From LANCAMENTO_A_RECEBER  Where NUM_NOTA = %1 "
                        " and TIPO_LANCAMENTO = 'C' and ID_EMPRESA = %2")
             .arg(iIDCupom)
             .arg(clientSession().idEmpresa_DM),
         kCascadeLancamento, QStringLiteral("Lançamentos A Receber"), iIDUsuario,
         QStringLiteral("Auxiliar Excluir Cupom Lançamentos a Receber")});
}

bool SalesData::ExcluirRegOSAReceber(int iIDOS, int iIDUsuario)
{
    // Only the selected company's: an order of another company may carry the same number.
    return removeAllAudited(
        {clientSession().cdsAuxiliar__,
         QStringLiteral(" Select * From LANCAMENTO_A_RECEBER  Where NUM_NOTA = %1 "
                        " and TIPO_LANCAMENTO = 'O'  and ID_EMPRESA = %2")
             .arg(iIDOS)
             .arg(clientSession().idEmpresa_DM),
         kCascadeLancamento, QStringLiteral("Lançamentos A Receber"), iIDUsuario,
         QStringLiteral("Auxiliar Excluir OS Lançamentos a Receber")});
}

bool SalesData::ExcluirRegCupomCheques(int iIDCupom, int iIDUsuario)
{
    return removeAllAudited(
        {clientSession().cdsAuxiliar__,
         // A service order's cheques are its own, whatever their NUM_NOTA holds.
         QStringLiteral(" Select * From CHEQUE_EXTERNO  Where NUM_NOTA = %1 and ID_EMPRESA = %2"
                        " and coalesce(NUM_OS, 0) = 0")
             .arg(iIDCupom)
             .arg(clientSession().idEmpresa_DM),
         cascadeChequeColumns("NUM_NOTA"), QStringLiteral("Cheques Externos"), iIDUsuario,
         QStringLiteral("Auxiliar Excluir Cupom Cheques Clientes")});
}

bool SalesData::ExcluirRegOSCheques(int iIDOS, int iIDUsuario)
{
    return removeAllAudited(
        {clientSession().cdsAuxiliar__,
         QStringLiteral(" Select * From CHEQUE_EXTERNO  Where NUM_OS = %1 and ID_EMPRESA = %2")
             .arg(iIDOS)
             .arg(clientSession().idEmpresa_DM),
         cascadeChequeColumns("NUM_OS"), QStringLiteral("Cheques Externos"), iIDUsuario,
         QStringLiteral("Auxiliar Excluir OS Cheques Clientes")});
}

bool SalesData::ExcluirRegCupomPagamentos(int iIDCupom, int iIDUsuario)
{
    return removeAllAudited(
        {clientSession().cdsAuxiliar__,
         QStringLiteral(" Select * From CUPOMPAGAMENTO  Where IDCUPOM = %1 and ID_EMPRESA = %2")
             .arg(iIDCupom)
             .arg(clientSession().idEmpresa_DM),
         cascadePagamentoColumns("IDCUPOM"), QStringLiteral("Cupom Pagamentos"), iIDUsuario,
         QStringLiteral("Auxiliar Excluir Cupom Pagamentos")});
}

bool SalesData::ExcluirRegOSPagamentos(int iIDOS, int iIDUsuario)
{
    return removeAllAudited(
        {clientSession().cdsAuxiliar__,
         QStringLiteral(" Select * From OSPAGAMENTO  Where IDOS = %1").arg(iIDOS),
         cascadePagamentoColumns("IDOS"), QStringLiteral("OS Pagamentos"), iIDUsuario,
         QStringLiteral("Auxiliar Excluir OS Pagamentos")});
}

// --- statements ----------------------------------------------------------------------------------

