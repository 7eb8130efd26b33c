#include "data/DMClient2.h"

#include "data/CalcFields.h"
#include "data/DMClient.h"
#include "platform/Format.h"
#include "platform/Routines.h"

#include <cmath>
#include <cstdio>

// The calculated fields of the second module's datasets: code letters as words, copies of decimal columns for display and sums, margins and differences. A
// handler writes only the fields it knows for the row; the rest show empty.

namespace {

const CodeWord kProgRetirada[] = {{"P", u"Programada"}, {"U", u"Urgente"}};

// One letter that reads as one word, any other letter as a second one.
QString eitherOr(const QString &code, const char *letter, const char16_t *when,
                 const char16_t *otherwise)
{
    return word(code == QLatin1String(letter) ? when : otherwise);
}

QString requisitionSituation(const CalcRow &r)
{
    return eitherOr(r.text("SITUACAO"), "D", u"Digitação", u"Fechada");
}

QString requisitionItemStatus(const CalcRow &r)
{
    return eitherOr(r.text("STATUS_ITEM"), "A", u"Não Consolidado", u"Consolidado");
}

} // namespace

// --- chart of accounts -----------------------------------------------------------------------------

void TDMClient2::cdsPlano_ContaCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    r.set("xSinal", r.text("SINAL"));
    r.set("xTipo", eitherOr(r.text("TIPO"), "A", u"Analitico", u"Sintético"));
}

// --- stock, romaneio, requisitions and tax -------------------------------------------------------

void TDMClient2::cdsProduto_RomaneioCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    const QString medida = QStringLiteral("#,##0.0000000000");
    QString atributos = QStringLiteral("Largura: ") + Format::formatFloat(medida, r.num("LARGURA"))
                        + QStringLiteral(" Comprimento: ")
                        + Format::formatFloat(medida, r.num("COMPRIMENTO"));
    const QString cor = r.text("COR");
    if (!cor.isEmpty())
        atributos += QStringLiteral(" Cor: ") + cor;
    r.set("xAtributos", atributos);
}

void TDMClient2::cdsConsProduto_RomaneioCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    const double saldo = r.num("SALDO");
    r.set("xStatusItem", eitherOr(r.text("STATUS"), "F", u"Disponivel no Estoque", u"Não Disponivel"));
    // The quantity a screen marks for a requisition comes off the package's balance.
    r.set("xSaldo", saldo - r.num("xQtdeRequisitado"));
    r.set("xSaldoMenosReq", saldo - r.num("QTDE_REQUISITADO"));
    const QString numero = r.text("NUMERO");
    if (!numero.isEmpty())
        r.set("xNumSerie", numero + QLatin1Char('-') + r.text("SERIE"));
    else
        r.set("xNumSerie", r.text("DEVOLUCAO") == QLatin1String("S") ? QStringLiteral("DEV")
                                                                   : QStringLiteral("0"));
}

void TDMClient2::cdsConsRequisicaoCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    const QString programada = wordFor(kProgRetirada, r.text("PROG_RETIRADA"));
    if (!programada.isEmpty())
        r.set("xProg_retirada", programada);
    r.set("xSituacao", requisitionSituation(r));
    r.set("xSeparacao", eitherOr(r.text("SEPARACAO"), "P", u"Pendente", u"Concluída"));
}

void TDMClient2::cdsConsRequisicao_ItemCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    r.set("xStatus_Item", requisitionItemStatus(r));
}

void TDMClient2::cdsRelRequisicaoCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    const QString programada = wordFor(kProgRetirada, r.text("PROG_RETIRADA"));
    if (!programada.isEmpty())
        r.set("sProg_Retirada", programada);
    r.set("xSituacao", requisitionSituation(r));
    r.set("xStatus_Item", requisitionItemStatus(r));
    // Packages of an empty packing quantity give no count of packages.
    const double embalagem = r.num("QTDEEMBALAGEM");
    if (embalagem != 0)
        r.set("xQtdeRom", r.num("QTD_REQUISICAO_ITEM") / embalagem);
}

void TDMClient2::cdsConsPedidoItemRelacCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    r.set("xSaldo", r.num("ESTOQUE") - r.num("QUANTIDADE") - r.num("BLOQUEADO_REQUISICAO"));
}

void TDMClient2::cdsTrib_UF_ORI_DESCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    r.set("xAliqInterna", r.num("ALIQUOTA_INTERNA"));
    r.set("xAliqIntra", r.num("ALIQUOTA_INTERESTADUAL"));
    r.set("xMVA_IVA_Origem", r.num("MVA_IVA"));
    r.set("xMVA_IVA_Ajustado", r.num("MVA_IVA_AJUSTADO"));
    r.set("xOperacao", eitherOr(r.text("OPERCAO"), "S", u"Saída", u"Entrada"));
    r.set("xPessoa", eitherOr(r.text("TIPO_PESSOA"), "F", u"Física", u"Jurídica"));
    r.set("xUFOrigem", DMClient->Retorna_UF_do_Codigo(r.integer("ID_UF_ORIGEM")));
    r.set("xUFDestino", DMClient->Retorna_UF_do_Codigo(r.integer("ID_UF_DESTINO")));
    r.set("xNCM", DMClient->Pega_NCM_Descricao(r.integer("ID_NCM_SH")));
}

void TDMClient2::cdsSATCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    r.set("xStatus", eitherOr(r.text("STATUS"), "A", u"Ativo", u"Inativo"));
}
