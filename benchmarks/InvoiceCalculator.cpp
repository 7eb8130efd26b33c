// The invoice tax calculator over a large document: every computed value of every item and
// every total read once, as the sale screen and a nota of many lines do.
#include "fiscal/invoicing/NotaFiscal.h"

#include <benchmark/benchmark.h>

namespace {

// 300 items of a normal-regime issuer in SP selling to MG, with freight, insurance and
// expenses to share and a mix of codes with and without substitution and base reduction.
void preencher(TNotaFiscal &nota, int itens)
{
    nota.Inicializar();
    nota.EmitenteNF.Estado = QStringLiteral("SP");
    nota.EmitenteNF.CRT = TCRT::crtRegimeNormal;
    nota.DestinatarioNF.Estado = QStringLiteral("MG");
    nota.ValoresNF.VL_FRETE = Currency::fromDouble(153.27);
    nota.ValoresNF.VL_SEGURO = Currency::fromDouble(41.10);
    nota.ValoresNF.VL_DESPACESS = Currency::fromDouble(12.35);
    nota.ValoresNF.VL_DESCONTO_GLOBAL = Currency::fromDouble(20);
    const TCST_ICMS codigos[] = {TCST_ICMS::cst00, TCST_ICMS::cst10, TCST_ICMS::cst20,
                                 TCST_ICMS::cst60, TCST_ICMS::cst70};
    TItemNF modelo;
    for (int i = 0; i < itens; ++i) {
        modelo.Inicializar();
        modelo.Item = i + 1;
        modelo.CodProduto = QString::number(1000 + i);
        modelo.Quantidade = 1 + i % 7;
        modelo.ValorUnitario = Currency::fromDouble(3.99 + i * 0.37);
        modelo.AliqIPI = i % 3 ? 5 : 0;
        modelo.AliqMVA = 40;
        modelo.ReducaoICMS = 33.33;
        modelo.CST_ICMS = codigos[i % 5];
        modelo.ValorDesconto_Item = Currency::fromDouble(i % 4 ? 0 : 0.5);
        nota.ItensNF.Add(&nota, modelo);
    }
}

void TodosOsValoresDe300Itens(benchmark::State &state)
{
    TNotaFiscal nota;
    preencher(nota, 300);
    for (auto _ : state) {
        int64_t soma = 0;
        for (const auto &item : nota.ItensNF) {
            for (Currency v : {item->VL_TOTAL_BRT(), item->VL_FRETE_PROP(), item->VL_SEGUR_PROP(),
                               item->VL_DESPAC_PROP(), item->BC_ICMS_OP(), item->VL_ICMS_OP(),
                               item->BC_IPI(), item->VL_IPI(), item->VL_MVA(), item->BC_ICMS_ST(),
                               item->VL_ICMS_ST(), item->VL_CREDITO_CSOSN(), item->VL_TOTAL_LIQ()})
                soma += v.raw();
            soma += int64_t(item->PC_PROP_NF());
        }
        const TValoresNF &v = nota.ValoresNF;
        for (Currency t : {v.VL_TOTAL_PROD(), v.BS_ICMS(), v.VL_ICMS(), v.BS_ICMS_ST(),
                           v.VL_ICMS_ST(), v.VL_IPI(), v.VL_CREDITO_CSOSN(), v.VL_TOTAL_NF()})
            soma += t.raw();
        benchmark::DoNotOptimize(soma);
    }
}
BENCHMARK(TodosOsValoresDe300Itens)->Unit(benchmark::kMillisecond);

} // namespace
