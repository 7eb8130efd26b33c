#include "products/registry/ProductsData.h"
#include "products/stock/ReportSelectors.h"

#include "core/FormBaseConsulta.h"
#include "customers/ConsultaFornecedor.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "products/registry/ConsSetorSubSetor.h"
#include "products/registry/ConsultaProduto_Marca.h"
#include "products/registry/ConsultaSetorSubSetor.h"
#include "screens/ConsultaProduto.h"
#include "data/ClientSession.h"
#include "core/PartyLookups.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kNenhum = QStringLiteral("Nenhum registro encontrado.");

} // namespace

ReportSelectors::Selector ReportSelectors::criarLinha(QWidget *parent, QGridLayout *grid, int row,
                                                      const QString &rotulo, const QString &codigo,
                                                      const QString &botao, const QString &nome,
                                                      const QString &todos)
{
    ReportSelectors::Selector s;
    s.rotulo = new QLabel(rotulo, parent);
    s.codigo = new QLineEdit(QStringLiteral("*"), parent);
    s.codigo->setObjectName(codigo);
    s.codigo->setMaximumWidth(80);
    s.codigo->setReadOnly(true);
    s.localizar = new QPushButton(QStringLiteral("..."), parent);
    s.localizar->setObjectName(botao);
    s.localizar->setAutoDefault(false);
    s.localizar->setMaximumWidth(32);
    s.nome = new QLabel(ReportSelectors::semNome(), parent);
    s.nome->setObjectName(nome);
    s.nome->setMinimumWidth(260);
    s.paraTodos = new QLabel(QStringLiteral("( * ) Para Todos"), parent);
    s.paraTodos->setObjectName(todos);
    s.paraTodos->setCursor(Qt::PointingHandCursor);
    grid->addWidget(s.rotulo, row, 0);
    grid->addWidget(s.codigo, row, 1);
    grid->addWidget(s.localizar, row, 2);
    grid->addWidget(s.nome, row, 3);
    grid->addWidget(s.paraTodos, row, 4);
    return s;
}

namespace {

// A label that acts when clicked.
class CliqueRotulo : public QObject
{
public:
    CliqueRotulo(QLabel *rotulo, std::function<void()> acao) : QObject(rotulo), m_acao(std::move(acao))
    {
        rotulo->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::MouseButtonRelease)
            Handlers::run(m_acao);
        return false;
    }

private:
    std::function<void()> m_acao;
};

bool setorEmArvore()
{
    ClientDataSet *cfg = clientSession().cdsConfiguracoesGerais;
    if (cfg && !cfg->active())
        clientSession().SelecionaConfig_Gerais_Empresa(clientSession().idEmpresa_DM);
    return cfg && cfg->active() && !cfg->isEmpty() && cfg->findField(QStringLiteral("CONSULTA_SETOR_ARVORE"))
           && cfg->fieldByName(QStringLiteral("CONSULTA_SETOR_ARVORE"))->asString() == QLatin1String("S");
}

} // namespace

ReportSelectors::ReportSelectors(QWidget *parent, QGridLayout *grid, int row)
{
    produto = criarLinha(parent, grid, row, QStringLiteral("Produto :"), QStringLiteral("edtCodigoProduto"),
                         QStringLiteral("bbLocalizaProduto"), QStringLiteral("lblNomeProduto"),
                         QStringLiteral("LabelProduto"));
    marca = criarLinha(parent, grid, row + 1, QStringLiteral("Marca :"), QStringLiteral("edtCodigoMarca"),
                       QStringLiteral("bbLocalizaMarca"), QStringLiteral("lblNomeMarca"),
                       QStringLiteral("Label10"));
    fornecedor = criarLinha(parent, grid, row + 2, QStringLiteral("Fornecedor :"),
                            QStringLiteral("edtCodigoFornecedor"), QStringLiteral("bbLocalizaFornecedor"),
                            QStringLiteral("lblNomeFornecedor"), QStringLiteral("LabelFornecedor"));
    setor = criarLinha(parent, grid, row + 3, QStringLiteral("Setor :"), QStringLiteral("edtCodigoSetor"),
                       QStringLiteral("bbLocalizarSetor"), QStringLiteral("lblNomeSetor"),
                       QStringLiteral("LabelSetor"));
    subSetor = criarLinha(parent, grid, row + 4, QStringLiteral("Sub-Setor :"),
                          QStringLiteral("edtCodigoSubSetor"), QStringLiteral("bbLocalizarSubSetor"),
                          QStringLiteral("lblNomeSubSetor"), QStringLiteral("LabelSubSetor"));
    // The sub-sector comes with the sector's search.
    subSetor.localizar->hide();
    setor.codigo->setReadOnly(false);
}

void ReportSelectors::localizaProduto(QWidget *parent)
{
    TfConsultaProduto dialog(parent);
    ModalRunner::exec(&dialog);
    ClientDataSet *ds = productsData().cdsConsProduto;
    if (dialog.Confirmou) {
        if (ds->active() && !ds->isEmpty()) {
            produto.codigo->setText(ds->fieldByName(QStringLiteral("ID"))->asString());
            produto.nome->setText(ds->fieldByName(QStringLiteral("DESCRICAOECF"))->asString());
        } else {
            Messages::information(kNenhum);
        }
    }
    ds->close();
}

void ReportSelectors::localizaMarca(QWidget *parent)
{
    TfConsultaProduto_Marca dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Consultar Marca / Fabricante"));
    ModalRunner::exec(&dialog);
    ClientDataSet *ds = productsData().cdsProduto_Marca;
    if (!dialog.Confirmou)
        return;
    if (ds->active() && !ds->isEmpty()) {
        marca.codigo->setText(ds->fieldByName(QStringLiteral("ID"))->asString());
        marca.nome->setText(ds->fieldByName(QStringLiteral("DESCRICAO"))->asString());
    } else {
        Messages::information(kNenhum);
    }
}

void ReportSelectors::localizaFornecedor(QWidget *parent)
{
    TfConsultaFornecedor dialog(parent);
    ModalRunner::exec(&dialog);
    ClientDataSet *ds = partyLookups().cdsConsFornecedor;
    if (dialog.Confirmou) {
        if (ds->active() && !ds->isEmpty()) {
            fornecedor.codigo->setText(ds->fieldByName(QStringLiteral("ID"))->asString());
            fornecedor.nome->setText(ds->fieldByName(QStringLiteral("NOMEFANTASIA"))->asString());
        } else {
            Messages::information(kNenhum);
        }
    }
    ds->close();
}

void ReportSelectors::localizaSetor(QWidget *parent)
{
    bool confirmou = false;
    int idSetor = 0, idSubSetor = 0;
    QString nomeSetor, nomeSubSetor;
    if (setorEmArvore()) {
        TfConsultaSetorSubSetor dialog(parent);
        dialog.ID_Setor = -1;
        ModalRunner::exec(&dialog);
        confirmou = dialog.Confirmou;
        idSetor = dialog.ID_Setor;
        nomeSetor = dialog.NomeSetor;
        idSubSetor = dialog.ID_SubSetor;
        nomeSubSetor = dialog.NomeSubSetor;
    } else {
        TfrmConsSetorSubSetor dialog(parent);
        ModalRunner::exec(&dialog);
        confirmou = dialog.Confirmou;
        idSetor = dialog.ID_Setor;
        nomeSetor = dialog.NomeSetor;
        idSubSetor = dialog.ID_SubSetor;
        nomeSubSetor = dialog.NomeSubSetor;
    }
    if (!confirmou)
        return;
    if (idSetor <= 0) {
        Messages::information(kNenhum);
        return;
    }
    setor.codigo->setText(QString::number(idSetor));
    setor.nome->setText(nomeSetor);
    if (idSubSetor == 0) {
        subSetor.codigo->setText(QStringLiteral("*"));
        subSetor.nome->setText(semNome());
    } else if (idSubSetor < 0) {
        subSetor.codigo->setText(QStringLiteral("*"));
        subSetor.nome->setText(QStringLiteral("Sem SubSetor"));
    } else {
        subSetor.codigo->setText(QString::number(idSubSetor));
        subSetor.nome->setText(nomeSubSetor);
    }
}

void ReportSelectors::paraTodos(Selector &s)
{
    paraTodos(s.codigo, s.nome);
}

void ReportSelectors::paraTodos(QLineEdit *codigo, QLabel *nome)
{
    codigo->setText(QStringLiteral("*"));
    nome->setText(semNome());
}

void ReportSelectors::paraTodosSetor()
{
    paraTodos(setor);
    paraTodos(subSetor);
}

void ReportSelectors::ligarParaTodos()
{
    new CliqueRotulo(produto.paraTodos, [this] { paraTodos(produto); });
    new CliqueRotulo(fornecedor.paraTodos, [this] { paraTodos(fornecedor); });
    new CliqueRotulo(setor.paraTodos, [this] { paraTodosSetor(); });
    new CliqueRotulo(subSetor.paraTodos, [this] { paraTodos(subSetor); });
    new CliqueRotulo(marca.paraTodos, [this] { paraTodos(marca); });
}

void ReportSelectors::aoClicar(QLabel *rotulo, std::function<void()> acao)
{
    rotulo->setCursor(Qt::PointingHandCursor);
    new CliqueRotulo(rotulo, std::move(acao));
}

void ReportSelectors::localizar(std::unique_ptr<TfFormBaseConsulta> dialog, ClientDataSet *ds,
                                QLineEdit *codigo, QLabel *nome, const QString &campo, bool aFrente)
{
    ModalRunner::exec(dialog.get());
    const bool confirmou = dialog->Confirmou;
    dialog.reset();
    if (confirmou) {
        if (ds->active() && !ds->isEmpty()) {
            codigo->setText(ds->fieldByName(QStringLiteral("ID"))->asString());
            nome->setText(ds->fieldByName(campo)->asString());
        } else {
            if (aFrente)
                Messages::bringApplicationToFront();
            Messages::information(kNenhum);
        }
    }
    ds->close();
}

bool ReportSelectors::todos(const Selector &s)
{
    return s.codigo->text().trimmed() == QLatin1String("*") || s.codigo->text().trimmed().isEmpty();
}

int ReportSelectors::codigo(const Selector &s)
{
    bool ok = false;
    const int valor = s.codigo->text().trimmed().toInt(&ok);
    if (!ok) {
        Messages::information(QStringLiteral("Atenção.. código inválido: informe um número ou * "
                                             "para todos."));
        s.codigo->setFocus();
        abortSilently();
    }
    return valor;
}
