#include "finance/accounts/collection/FormOperacaoBancaria.h"

#include <QAction>
#include <QToolButton>

TfFormOperacaoBancaria::TfFormOperacaoBancaria(QWidget *owner) : TfFormBase(owner) {}

void TfFormOperacaoBancaria::Botoes_Navegacao()
{
    m_editando = false;
    // The profile's levels still rule each operation.
    ac_incluir->setEnabled(NivelIncluir);
    ac_alterar->setEnabled(NivelAlterar);
    ac_visualizar->setEnabled(NivelConsultar);
    ac_imprimir->setEnabled(NivelImprimir);
    ac_sair->setEnabled(true);
    for (QAction *a : {ac_nav_primeiro, ac_nav_anterior, ac_nav_proximo, ac_nav_ultimo,
                       ac_exportacao, ac_cancelar, ac_salvar})
        a->setEnabled(false);
    tbtnexcluir->setVisible(false);
}

void TfFormOperacaoBancaria::Botoes_Gravacao()
{
    m_editando = true;
    for (QAction *a : Acoes)
        a->setEnabled(false);
    ac_cancelar->setEnabled(true);
    ac_salvar->setEnabled(true);
    tbtnexcluir->setVisible(false);
}

void TfFormOperacaoBancaria::pagCadastroShow()
{
    TfFormBase::pagCadastroShow();
    tbtnExportacao->setVisible(false);
    tbtnImprimir->setVisible(true);
}

void TfFormOperacaoBancaria::pagConsultaShow()
{
    TfFormBase::pagConsultaShow();
    tbtnExportacao->setVisible(true);
    tbtnImprimir->setVisible(false);
}
