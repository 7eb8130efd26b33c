// A sale's values through the invoice tax calculator: the sale screen hands over its header
// charges, the issuer and recipient and its rows, and takes back the totals.
#include "core/Configuracao_NFe_NFCe.h"
#include "fiscal/invoicing/NotaFiscal.h"
#include "fiscal/invoicing/RegrasTributarias.h"
#include "sales/NFCupom.h"

void TfNFCupom::CalcularDocumento(DocumentoCalculo &doc)
{
    auto dinheiro = [](double v) { return Currency::fromDouble(v); };
    TNotaFiscal nota;
    nota.Inicializar();
    const auto cfg = TConfiguracao_NFe_NFCe::GetInstance()->atual();
    RegrasTributarias::Emitente(nota, *cfg);
    nota.DestinatarioNF.NomeRazaoSocial = doc.DestinatarioNome;
    nota.DestinatarioNF.Estado = doc.DestinatarioEstado;
    // The items' own rates, as the sale's document carries them.
    nota.AliquotasDoItem = true;
    nota.ConsumidorFinal = doc.ConsumidorFinal;
    // The rates of the NCM and the states and the poverty funds, as the sale's NF-e takes them.
    RegrasTributarias::Operacao operacao;
    operacao.ufEmitente = cfg->Emit_UF;
    operacao.ufDestino = doc.DestinatarioEstado.trimmed().isEmpty() ? cfg->Emit_UF
                                                                    : doc.DestinatarioEstado;

    TValoresNF &valores = nota.ValoresNF;
    valores.VL_FRETE = dinheiro(doc.VL_FRETE);
    valores.VL_SEGURO = dinheiro(doc.VL_SEGURO);
    valores.VL_TROCAS_DEV = dinheiro(doc.VL_TROCAS_DEV);
    valores.VL_DESCONTO_GLOBAL = dinheiro(doc.VL_DESCONTO_GLOBAL);
    valores.VL_ACRESCIMO_GLOBAL = dinheiro(doc.VL_ACRESCIMO_GLOBAL);
    valores.VL_DESPACESS = dinheiro(doc.VL_DESPACESS);

    for (const ItemCalculo &i : doc.ItensNF) {
        ItemDocumento d;
        d.item = i.Item;
        d.codigo = i.CodProduto;
        d.descricao = i.DescProduto;
        d.ncm = i.NCMSH;
        d.quantidade = i.Quantidade;
        d.valorUnitario = i.ValorUnitario;
        d.valorDesconto = i.ValorDesconto_Item;
        d.valorAcrescimo = i.ValorAcrescimo_Item;
        // An unknown code was reported by the screen already; it carries no ICMS.
        d.cst = i.CST;
        d.cstIPI = i.CST_IPI;
        d.aliquotaICMS = i.AliquotaICMS;
        d.reducaoBaseRestante = i.ReducaoICMS;
        d.aliquotaICMSST = i.AliquotaICMSST;
        d.mva = i.AliqMVA;
        d.aliquotaIPI = i.AliqIPI;
        RegrasTributarias::AplicarOperacao(d, i.CodProduto.toInt(), operacao);
        AdicionarItem(nota, d);
    }

    const std::vector<TItemNF::Valores> itens = nota.CalcularItens();
    for (qsizetype i = 0; i < doc.ItensNF.size(); ++i) {
        doc.ItensNF[i].BaseICMS = itens[size_t(i)].bcIcmsOp.toDouble();
        doc.ItensNF[i].ValorICMS = itens[size_t(i)].vlIcmsOp.toDouble();
        const TItemNF::Valores &v = itens[size_t(i)];
        doc.ItensNF[i].ValorVendido = (v.produto - v.desconto + v.outros).toDouble();
    }
    doc.VL_TOTAL_PROD = valores.VL_TOTAL_PROD().toDouble();
    doc.VL_TOTAL_NF = valores.VL_TOTAL_NF().toDouble();
    doc.BS_ICMS_ST = valores.BS_ICMS_ST().toDouble();
    doc.VL_ICMS_ST = valores.VL_ICMS_ST().toDouble();
}
