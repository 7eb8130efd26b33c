/*
 * Builds the code filter rows, runs the customer and seller lookups, fills the filter combos and
 * composes the header texts that finance report screens share. A filter combo works as a pair, the
 * QComboBox and a vector of IDs kept position by position: preencherCombo writes both and
 * idDaPosicao turns the chosen position back into an ID. The functions keep no state of their own;
 * they act on the widgets and datasets handed in, or on those of clientSession and partyLookups.
 */
#include "finance/accounts/reports/ParamRelFinanceiro.h"

#include "screens/ConsultaCliente.h"
#include "core/WaitScreenProgram.h"
#include "customers/ConsultaVendedor.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "data/ClientSession.h"
#include "core/PartyLookups.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ParamRelFinanceiro {

QString dataTexto(const QDate &d)
{
    return Format::formatDate(QStringLiteral("dd/mm/yyyy"), d);
}

QString periodoTexto(const QDate &inicio, const QDate &fim, const QString &inicioTexto)
{
    return inicioTexto + dataTexto(inicio) + QStringLiteral(" à ") + dataTexto(fim);
}

QString aspas(const QString &t)
{
    return QLatin1Char('"') + t + QLatin1Char('"');
}

// The tests run left to right, so a null pointer counts as empty and isEmpty is asked only of an
// open dataset.
bool vazio(const ClientDataSet *ds)
{
    return !ds || !ds->active() || ds->isEmpty();
}

Field *campo(ClientDataSet *ds, const char *nome)
{
    return ds->fieldByName(QString::fromLatin1(nome));
}

QString valor(double v)
{
    return Format::formatFloat(QStringLiteral("#,##0.00"), v);
}

// Reads the rows by index, with no cursor movement. A closed or empty dataset, or one that lacks
// either column, gives an empty list.
QStringList linhasResumo(const ClientDataSet *ds, const QString &descricao, const QString &valor)
{
    QStringList linhas;
    if (vazio(ds))
        return linhas;
    const Field *d = ds->findField(descricao);
    const Field *v = ds->findField(valor);
    // Here the parameter valor hides the functions of that name, so the amount goes straight
    // through Format::formatFloat.
    for (int r = 0; d && v && r < ds->recordCount(); ++r)
        linhas << ds->valueAt(r, d).toString() + QStringLiteral(" -- ")
                      + Format::formatFloat(QStringLiteral("#,##0.00"), ds->valueAt(r, v).toDouble());
    return linhas;
}

// Takes the row the lookup screen left current in ds. A cancelled lookup leaves the code and the
// name as they were. ds must not be null, although vazio would accept that, because it is closed
// on every path.
void localizar(bool confirmou, ClientDataSet *ds, QLineEdit *codigo, QLabel *nome,
               const QString &campoNome)
{
    if (confirmou) {
        if (vazio(ds)) {
            Messages::bringApplicationToFront();
            Messages::information(QStringLiteral("Nenhum registro encontrado."));
        } else {
            codigo->setText(ds->fieldByName(QStringLiteral("ID"))->asString());
            nome->setText(ds->fieldByName(campoNome)->asString());
        }
    }
    // Closed last, since the ID and the name above are read from the open row.
    ds->close();
}

// Loads the company's general settings on first need and reuses them while the dataset stays open.
// If it is still closed, has no row or lacks the column, the answer is NOME.
QString campoNomeCliente()
{
    ClientDataSet *config = clientSession().cdsConfiguracoesGerais;
    if (!config->active())
        clientSession().SelecionaConfig_Gerais_Empresa(clientSession().idEmpresa_DM);
    const Field *f = config->active() && !config->isEmpty()
                         ? config->findField(QStringLiteral("CONTA_RECEBER_VER_RAZAO"))
                         : nullptr;
    return f && f->asString().trimmed() == QLatin1String("S") ? QStringLiteral("RAZAO")
                                                                : QStringLiteral("NOME");
}

void localizarCliente(QWidget *owner, QLineEdit *codigo, QLabel *nome)
{
    // The lookup screen runs while the arguments are evaluated, so localizar already finds its
    // result in cdsConsCliente. The label shows NOME even when campoNomeCliente picks RAZAO for
    // the printed reports.
    localizar(consultar<TfConsultaCliente>(owner), partyLookups().cdsConsCliente, codigo, nome,
              QStringLiteral("NOME"));
}

void localizarVendedor(QWidget *owner, QLineEdit *codigo, QLabel *nome)
{
    localizar(consultar<TfConsultaVendedor>(owner), partyLookups().cdsConsVendedor, codigo, nome,
              QStringLiteral("NOME"));
}

// The pointers come in by reference: the widgets created here are stored straight into the
// caller's members, which may be uninitialised before the call. Signals are left for the caller to
// connect.
void linhaCodigo(QGridLayout *grade, int linha, QWidget *pai, const QString &rotulo,
                 QLineEdit *&codigo, const char *nomeCodigo, QPushButton *&busca,
                 const char *nomeBusca, QLabel *&descricao, const char *nomeDescricao,
                 QLabel *&todos, const char *nomeTodos)
{
    grade->addWidget(new QLabel(rotulo, pai), linha, 0);
    codigo = new QLineEdit(QStringLiteral("*"), pai);
    codigo->setObjectName(QString::fromLatin1(nomeCodigo));
    codigo->setMaximumWidth(80);
    busca = new QPushButton(QStringLiteral("..."), pai);
    busca->setObjectName(QString::fromLatin1(nomeBusca));
    busca->setMaximumWidth(30);
    descricao = new QLabel(QString::fromLatin1(kTodos), pai);
    if (nomeDescricao)
        descricao->setObjectName(QString::fromLatin1(nomeDescricao));
    // The anchor markup is what makes a QLabel emit linkActivated on a click.
    todos = new QLabel(QStringLiteral("<a href=\"#\">( * ) Para Todos</a>"), pai);
    todos->setObjectName(QString::fromLatin1(nomeTodos));
    grade->addWidget(codigo, linha, 1);
    grade->addWidget(busca, linha, 2);
    grade->addWidget(descricao, linha, 3);
    grade->addWidget(todos, linha, 4);
}

void paraTodos(QLineEdit *codigo, QLabel *descricao)
{
    codigo->setText(QStringLiteral("*"));
    descricao->setText(QString::fromLatin1(kTodos));
}

QString textoClienteVendedor(const QLineEdit *cliente, const QLabel *nomeCliente,
                             const QLineEdit *vendedor, const QLabel *nomeVendedor)
{
    const QString c = cliente->text().trimmed();
    const QString v = vendedor->text().trimmed();
    return (c == QLatin1String("*") ? QStringLiteral("Todos os Clientes")
                                    : QStringLiteral("Cliente: ") + c + QLatin1Char('-')
                                          + nomeCliente->text())
           + (v == QLatin1String("*") ? QStringLiteral("  |  Todos os Vendedores")
                                      : QStringLiteral("  |  Vendedor(a): ") + v + QLatin1Char('-')
                                            + nomeVendedor->text());
}

QString textoFiltroReceber(const QComboBox *saldo, const QComboBox *documento,
                           const QComboBox *municipio, const QComboBox *origem,
                           const QComboBox *regiao)
{
    QString t = QStringLiteral("Filtros por (Saldo = ") + aspas(saldo->currentText())
                + QStringLiteral(" -- por Documento = ") + aspas(documento->currentText())
                + QStringLiteral(" -- por Municipio = ") + aspas(municipio->currentText())
                + QStringLiteral(" -- por Origem = ") + aspas(origem->currentText());
    if (regiao)
        t += QStringLiteral(" -- por Região = ") + aspas(regiao->currentText());
    return t + QLatin1Char(')');
}

void consultarComEspera(const std::function<void()> &consulta)
{
    ScreenProgressGuard espera;
    // Events are processed for two and a half times showPauseMs before the query, because the
    // query then holds this thread and the wait screen could not paint. The product comes before
    // the division: 5 / 2 by itself would be 2 in integers.
    EventWait::processEventsFor(EventWait::showPauseMs * 5 / 2);
    consulta();
}

// The position in this list is the order number that screens pass to CondicaoRelReceber::ordem and
// that forcarOrdem selects, so inserting or moving an entry shifts the meaning of those numbers.
QStringList ordensReceber()
{
    return {QStringLiteral("Código Cliente( ID )"),
            QStringLiteral(" Nome Cliente- Data de Vencimento"),
            QStringLiteral("Cidade - Bairro - Endereço - Numero"),
            QStringLiteral("Data de Vencimento -  Nome Cliente"),
            QStringLiteral("Data do Último Pagamento -  Nome Cliente"),
            QStringLiteral("Data de Emissão -  Nome Cliente- Data de Vencimento"),
            QStringLiteral("Vendedor - Data de Vencimento"),
            QStringLiteral("Vendedor - Cidade - Nome Cliente - Vencimento")};
}

// Closing first makes open fetch the rows again instead of keeping those already loaded.
void reabrir(ClientDataSet *ds)
{
    ds->close();
    ds->open();
    ds->first();
}

QString valor(const ClientDataSet *ds, int linha, const char *campo)
{
    const Field *f = ds->findField(QString::fromLatin1(campo));
    return f ? ds->valueAt(linha, f).toString() : QString();
}

// Refilling drops the user's earlier choice and returns to "Nenhum". A rejected row is skipped in
// the combo and in ids alike, which keeps their positions equal: rows with IDs 5, 8 and 9, with 8
// rejected, give ids {0, 5, 9} and three items. A dataset without an ID column also leaves
// "Nenhum" alone.
void preencherCombo(QComboBox *combo, QVector<int> &ids, const ClientDataSet *ds,
                    const std::function<QString(int)> &texto,
                    const std::function<bool(int)> &incluir)
{
    combo->clear();
    ids = {0};
    combo->addItem(QStringLiteral("Nenhum"));
    const Field *id = ds && ds->active() ? ds->findField(QStringLiteral("ID")) : nullptr;
    for (int r = 0; id && r < ds->recordCount(); ++r) {
        if (incluir && !incluir(r))
            continue;
        combo->addItem(texto(r));
        ids << ds->valueAt(r, id).toInt();
    }
    combo->setCurrentIndex(0);
}

// With ids {0, 5, 9}, position 2 gives 9 and position 3 gives 0; so does -1, the index of a
// QComboBox with no selection.
int idDaPosicao(const QVector<int> &ids, int posicao)
{
    return posicao > 0 && posicao < ids.size() ? ids[posicao] : 0;
}

// A model beyond the end of the list, or a negative one, leaves the order untouched just as an
// entry of -1 does.
void forcarOrdem(RadioGroup *ordem, int modelo, std::initializer_list<int> ordens)
{
    if (modelo >= 0 && modelo < int(ordens.size()) && ordens.begin()[modelo] >= 0)
        ordem->setItemIndex(ordens.begin()[modelo]);
}

} // namespace ParamRelFinanceiro
