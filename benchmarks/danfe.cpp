// The DANFE of a long NF-e: 500 items laid out in the portrait layout and written as PDF.
#include "support/NFeFixture.h"

#include "dfe/model/NFe.h"
#include "fiscal/printing/danfe/NFeDANFeRL.h"
#include "dfe/services/DFeUtilities.h"
#include "dfe/services/documents/NotasFiscais.h"
#include "dfe/services/nfe/TucaNFe.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Times only the layout and the PDF writing: the note is filled once before the loop, inside the
// collection of nfe, and danfe reaches it through the pointer given to SetTucaNFe. The PDF path is
// a temporary folder, removed with its contents when the function returns.
void DANFeRetrato500ItensEmPDF(benchmark::State &state)
{
    QTemporaryDir pasta;
    TTucaNFe nfe;
    TTucaNFeDANFeRL danfe;
    danfe.SetTucaNFe(&nfe);
    danfe.SetPathPDF(pasta.path());
    TNFe &nota = nfe.NotasFiscais().Add().NFe();
    NFeFixture::preencher(nota, 500);
    // Must follow preencher, since the key is built from the issue date, CNPJ and number of the
    // filled note.
    nota.infNFe.ID = QStringLiteral("NFe")
        + GerarChaveAcesso(35, nota.Ide.dEmi, nota.Emit.CNPJCPF, 1, nota.Ide.nNF, 1, 12345678, 55);
    nota.procNFe.cStat = 100;
    nota.procNFe.nProt = QStringLiteral("135190000000002");
    nota.procNFe.dhRecbto = nota.Ide.dEmi;
    for (auto _ : state)
        danfe.ImprimirDANFEPDF();
}
BENCHMARK(DANFeRetrato500ItensEmPDF)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
