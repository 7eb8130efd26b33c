#include "finance/accounts/reports/ParamRelFinanceiro.h"

#include "customers/ConsultaCliente.h"
#include "customers/ConsultaVendedor.h"
#include "data/DMClient.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Messages.h"

#include <QLabel>
#include <QLineEdit>

namespace ParamRelFinanceiro {

QString dataTexto(const QDate &d)
{
    return Format::formatDate(QStringLiteral("dd/mm/yyyy"), d);
}

QString periodoTexto(const QDate &inicio, const QDate &fim)
{
    return QStringLiteral("Período de : ") + dataTexto(inicio) + QStringLiteral(" à ") + dataTexto(fim);
}

bool vazio(const ClientDataSet *ds)
{
    return !ds || !ds->active() || ds->isEmpty();
}

QStringList linhasResumo(const ClientDataSet *ds, const QString &descricao, const QString &valor)
{
    QStringList linhas;
    if (vazio(ds))
        return linhas;
    const Field *d = ds->findField(descricao);
    const Field *v = ds->findField(valor);
    for (int r = 0; d && v && r < ds->recordCount(); ++r)
        linhas << ds->valueAt(r, d).toString() + QStringLiteral(" -- ")
                      + Format::formatFloat(QStringLiteral("#,##0.00"), ds->valueAt(r, v).toDouble());
    return linhas;
}

namespace {

template <typename Consulta>
void localizar(QWidget *owner, ClientDataSet *ds, QLineEdit *codigo, QLabel *nome)
{
    bool confirmou = false;
    {
        Consulta consulta(owner);
        ModalRunner::exec(&consulta);
        confirmou = consulta.Confirmou;
    }
    if (confirmou) {
        if (vazio(ds)) {
            Messages::bringApplicationToFront();
            Messages::information(QStringLiteral("Nenhum registro encontrado."));
        } else {
            codigo->setText(ds->fieldByName(QStringLiteral("ID"))->asString());
            nome->setText(ds->fieldByName(QStringLiteral("NOME"))->asString());
        }
    }
    ds->close();
}

} // namespace

QString campoNomeCliente()
{
    ClientDataSet *config = DMClient->cdsConfiguracoesGerais;
    if (!config->active())
        DMClient->SelecionaConfig_Gerais_Empresa(DMClient->idEmpresa_DM);
    const Field *f = config->active() && !config->isEmpty()
                         ? config->findField(QStringLiteral("CONTA_RECEBER_VER_RAZAO"))
                         : nullptr;
    return f && f->asString().trimmed() == QLatin1String("S") ? QStringLiteral("RAZAO")
                                                                : QStringLiteral("NOME");
}

void localizarCliente(QWidget *owner, QLineEdit *codigo, QLabel *nome)
{
    localizar<TfConsultaCliente>(owner, DMClient->cdsConsCliente, codigo, nome);
}

void localizarVendedor(QWidget *owner, QLineEdit *codigo, QLabel *nome)
{
    localizar<TfConsultaVendedor>(owner, DMClient->cdsConsVendedor, codigo, nome);
}

} // namespace ParamRelFinanceiro
