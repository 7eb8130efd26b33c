#include "products/registry/ConsIBPT.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "products/registry/TaxData.h"

#include <QComboBox>

TfConsIBPT::TfConsIBPT(QWidget *owner) : TfFormBaseConsulta(owner)
{
    setObjectName(QStringLiteral("fConsIBPT"));
    setWindowTitle(QStringLiteral("Consulta IBPT"));
    cbxCampos->addItem(QStringLiteral("Descrição"));
    cbxCampos->setCurrentIndex(0);
    setDataSet(taxData().cdsFisco_IBPT);
    Grid->dataModel()->setColumns({QStringLiteral("ID"), QStringLiteral("DESCRICAO"),
                                   QStringLiteral("ALIQ_NACIONAL"),
                                   QStringLiteral("ALIQ_IMPORTADO")},
                                  {QStringLiteral("ID"), QStringLiteral("Descrição"),
                                   QStringLiteral("Aliquota Nacional"),
                                   QStringLiteral("Aliquota Importado")});
}

void TfConsIBPT::bbLocalizarClick()
{
    TfFormBaseConsulta::bbLocalizarClick();
    taxData().SelecionaFiscoIBPT(QStringLiteral(" and ")
                                      + CondicaoPesquisa(QStringLiteral("DESCRICAO")));
}
