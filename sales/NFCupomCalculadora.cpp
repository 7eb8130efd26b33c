// A sale's values through the invoice tax calculator: the sale screen hands over its header
// charges, the issuer and recipient and its rows, and takes back the totals.
#include "fiscal/invoicing/NotaFiscal.h"
#include "sales/NFCupom.h"

void TfNFCupom::CalcularDocumento(DocumentoCalculo &doc)
{
    auto dinheiro = [](double v) { return Currency::fromDouble(v); };
    TNotaFiscal nota;
    nota.Inicializar();
    nota.EmitenteNF.NomeRazaoSocial = doc.EmitenteNome;
    nota.EmitenteNF.Estado = doc.EmitenteEstado;
    crtFromName(doc.EmitenteCRT, nota.EmitenteNF.CRT);
    nota.DestinatarioNF.NomeRazaoSocial = doc.DestinatarioNome;
    nota.DestinatarioNF.Estado = doc.DestinatarioEstado;

    TValoresNF &valores = nota.ValoresNF;
    valores.VL_FRETE = dinheiro(doc.VL_FRETE);
    valores.VL_SEGURO = dinheiro(doc.VL_SEGURO);
    valores.VL_TROCAS_DEV = dinheiro(doc.VL_TROCAS_DEV);
    valores.VL_DESCONTO_GLOBAL = dinheiro(doc.VL_DESCONTO_GLOBAL);
    valores.VL_ACRESCIMO_GLOBAL = dinheiro(doc.VL_ACRESCIMO_GLOBAL);
    valores.VL_DESPACESS = dinheiro(doc.VL_DESPACESS);

    TItemNF modelo;
    for (const ItemCalculo &i : doc.ItensNF) {
        modelo.Inicializar();
        modelo.Item = i.Item;
        modelo.CodProduto = i.CodProduto;
        modelo.DescProduto = i.DescProduto;
        modelo.NCMSH = i.NCMSH;
        modelo.AliqMVA = i.AliqMVA;
        modelo.AliqIPI = i.AliqIPI;
        modelo.Quantidade = i.Quantidade;
        modelo.ValorUnitario = dinheiro(i.ValorUnitario);
        modelo.ValorDesconto_Item = dinheiro(i.ValorDesconto_Item);
        modelo.ValorAcrescimo_Item = dinheiro(i.ValorAcrescimo_Item);
        // An unknown code was reported by the screen already; it counts as empty.
        if (!cstIcmsFromName(i.CST_ICMS, modelo.CST_ICMS))
            modelo.CST_ICMS = TCST_ICMS::cstVazio;
        modelo.ReducaoICMS = i.ReducaoICMS;
        modelo.AliquotaICMS = i.AliquotaICMS;
        nota.ItensNF.Add(&nota, modelo);
    }

    doc.VL_TOTAL_PROD = valores.VL_TOTAL_PROD().toDouble();
    doc.VL_TOTAL_NF = valores.VL_TOTAL_NF().toDouble();
    doc.BS_ICMS_ST = valores.BS_ICMS_ST().toDouble();
    doc.VL_ICMS_ST = valores.VL_ICMS_ST().toDouble();
}
