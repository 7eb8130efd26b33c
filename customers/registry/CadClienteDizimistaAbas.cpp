// The customer registry's history, follow-up, children, store-credit, loyalty, clinic and
// vehicle pages, each a widget of its own, placed in their tabs.
#include "customers/registry/CadClienteDizimista.h"

#include "customers/registry/tabs/AbaContasReceber.h"
#include "customers/registry/tabs/AbasModulosCliente.h"
#include "customers/registry/tabs/ClienteAbas.h"

#include <QLabel>
#include <QTabWidget>

namespace {

// Places a page in its tab; a page that names the customer itself takes the place of the
// tab's own "Cliente : " line.
template <typename Pagina>
void hospeda(TfCadClienteDizimista &form, QWidget *aba, bool nomeiaCliente)
{
    auto *pagina = new Pagina(aba);
    if (nomeiaCliente) {
        if (auto *cabecalho = aba->findChild<QLabel *>(QStringLiteral("lblCliente_%1").arg(aba->objectName())))
            cabecalho->hide();
    }
    form.setPaginaHistorico(aba, pagina, [pagina](int id) { pagina->mostrarCliente(id); });
}

} // namespace

void TfCadClienteDizimista::montaPaginasHistorico()
{
    hospeda<AbaFilhos>(*this, tbsFilhos, false);
    hospeda<AbaAcompanhamento>(*this, tbsAcompanharCliente, false);
    hospeda<AbaHistoricoVendas>(*this, tshHistorio, true);
    hospeda<AbaContasReceber>(*this, tshLancamentoAReceber, false);
    hospeda<AbaHistoricoCheques>(*this, tshChequeExterno, true);
    hospeda<AbaLotes>(*this, tbsLotes, false);
    hospeda<AbaHistoricoOS>(*this, TabSheet1, true);
    hospeda<AbaHistoricoTrocas>(*this, TabSheet2, true);
    for (auto [aba, tipo] : {std::pair{tbsAgendamentoEvetos, AbaEventosCliente::Tipo::Agenda},
                             std::pair{tbsOrcamentoEventos, AbaEventosCliente::Tipo::Contratos}}) {
        auto *pagina = new AbaEventosCliente(tipo, aba);
        setPaginaHistorico(aba, pagina, [pagina](int id) { pagina->mostrarCliente(id); });
    }
    hospeda<AbaTratamentos>(*this, TabTratamentos, false);
    hospeda<AbaProntuario>(*this, TabProntuario, false);
    hospeda<AbaFidelidade>(*this, TabFidelidade, false);
    hospeda<AbaVeiculos>(*this, tabVeiculos, false);
    // The store credit sits on "Dados Adicionais".
    hospeda<AbaTrocaHaver>(*this, pnlTrocaHaver, false);
}
