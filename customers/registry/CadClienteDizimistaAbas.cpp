// The customer registry's pages: the follow-up, children and store-credit pages of its own, and
// the slot through which the other areas place theirs in the tabs the registry made.
#include "customers/registry/CadClienteDizimista.h"

#include "customers/registry/tabs/AbasModulosCliente.h"
#include "customers/registry/tabs/ClienteAbas.h"

#include <QLabel>

Extension<void(TfCadClienteDizimista &)> &customerRegistryTabs()
{
    static Extension<void(TfCadClienteDizimista &)> slot;
    return slot;
}

namespace {

// The pages of this area, in their tabs' places among the other areas' pages.
const bool paginasCadastroCliente = [] {
    customerRegistryTabs().add(10, [](TfCadClienteDizimista &form) {
        form.hospeda<AbaFilhos>(form.tbsFilhos, false);
    });
    customerRegistryTabs().add(20, [](TfCadClienteDizimista &form) {
        form.hospeda<AbaAcompanhamento>(form.tbsAcompanharCliente, false);
    });
    customerRegistryTabs().add(60, [](TfCadClienteDizimista &form) {
        form.hospeda<AbaLotes>(form.tbsLotes, false);
    });
    customerRegistryTabs().add(90, [](TfCadClienteDizimista &form) {
        for (auto [aba, tipo] :
             {std::pair{form.tbsAgendamentoEvetos, AbaEventosCliente::Tipo::Agenda},
              std::pair{form.tbsOrcamentoEventos, AbaEventosCliente::Tipo::Contratos}}) {
            auto *pagina = new AbaEventosCliente(tipo, aba);
            form.setPaginaHistorico(aba, pagina, [pagina](int id) { pagina->mostrarCliente(id); });
        }
    });
    customerRegistryTabs().add(130, [](TfCadClienteDizimista &form) {
        form.hospeda<AbaVeiculos>(form.tabVeiculos, false);
    });
    // The store credit sits on "Dados Adicionais".
    customerRegistryTabs().add(140, [](TfCadClienteDizimista &form) {
        form.hospeda<AbaTrocaHaver>(form.pnlTrocaHaver, false);
    });
    return true;
}();

} // namespace

void TfCadClienteDizimista::hospedaPagina(QWidget *aba, QWidget *pagina, bool nomeiaCliente,
                                          std::function<void(int)> mostrarCliente)
{
    if (nomeiaCliente) {
        if (auto *cabecalho = aba->findChild<QLabel *>(QStringLiteral("lblCliente_%1").arg(aba->objectName())))
            cabecalho->hide();
    }
    setPaginaHistorico(aba, pagina, std::move(mostrarCliente));
}

// The order of the pages, by tab: Filhos 10, Acompanhamento 20, Histórico Cupom de Venda 30,
// Histórico Contas a Receber 40, Histórico Cheque(s) Cliente 50, Histórico Lotes Adquiridos 60,
// Histórico Ordem de Serviço 70, Histórico Trocas/Devoluções 80, the events 90, Tratamentos 100,
// Convênio / Número do Prontuário 110, Fidelidade 120, Veículos 130, the store credit 140.
void TfCadClienteDizimista::montaPaginasHistorico()
{
    customerRegistryTabs().forEach(*this);
}
