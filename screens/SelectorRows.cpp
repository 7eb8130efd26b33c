#include "screens/SelectorRows.h"

#include "core/FormBaseConsulta.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

SelectorRows::Selector SelectorRows::criarLinha(QWidget *parent, QGridLayout *grid, int row,
                                                const QString &rotulo, const QString &codigo,
                                                const QString &botao, const QString &nome,
                                                const QString &todos)
{
    Selector s;
    s.rotulo = new QLabel(rotulo, parent);
    s.codigo = new QLineEdit(QStringLiteral("*"), parent);
    s.codigo->setObjectName(codigo);
    s.codigo->setMaximumWidth(80);
    // Read only for the user: the code changes through setText, so it stays in step with the name
    // beside it.
    s.codigo->setReadOnly(true);
    s.localizar = new QPushButton(QStringLiteral("..."), parent);
    s.localizar->setObjectName(botao);
    // Keeps Enter in a dialog from opening the search by way of this button.
    s.localizar->setAutoDefault(false);
    s.localizar->setMaximumWidth(32);
    s.nome = new QLabel(semNome(), parent);
    s.nome->setObjectName(nome);
    s.nome->setMinimumWidth(260);
    s.paraTodos = new QLabel(QStringLiteral("( * ) Para Todos"), parent);
    s.paraTodos->setObjectName(todos);
    // Only the pointer changes here; the click does nothing until an action is attached with
    // aoClicar.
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
    // The label is the parent, so the filter is deleted with it and needs no other owner.
    CliqueRotulo(QLabel *rotulo, std::function<void()> acao) : QObject(rotulo), m_acao(std::move(acao))
    {
        rotulo->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::MouseButtonRelease)
            Handlers::run(m_acao);
        // The event is not consumed, so the label still handles the release itself.
        return false;
    }

private:
    std::function<void()> m_acao;
};

} // namespace

void SelectorRows::paraTodos(Selector &s)
{
    paraTodos(s.codigo, s.nome);
}

void SelectorRows::paraTodos(QLineEdit *codigo, QLabel *nome)
{
    codigo->setText(QStringLiteral("*"));
    nome->setText(semNome());
}

void SelectorRows::aoClicar(QLabel *rotulo, std::function<void()> acao)
{
    rotulo->setCursor(Qt::PointingHandCursor);
    // Each call adds another filter, so calling twice for one label runs both actions on a click.
    new CliqueRotulo(rotulo, std::move(acao));
}

void SelectorRows::localizar(std::unique_ptr<TfFormBaseConsulta> dialog, ClientDataSet *ds,
                             QLineEdit *codigo, QLabel *nome, const QString &campo, bool aFrente)
{
    ModalRunner::exec(dialog.get());
    // Copied out because the dialog is destroyed on the next line, before the dataset is read.
    const bool confirmou = dialog->Confirmou;
    dialog.reset();
    if (confirmou) {
        if (ds->active() && !ds->isEmpty()) {
            codigo->setText(ds->fieldByName(QStringLiteral("ID"))->asString());
            nome->setText(ds->fieldByName(campo)->asString());
        } else {
            if (aFrente)
                Messages::bringApplicationToFront();
            Messages::information(nenhumRegistro());
        }
    }
    // Runs after a cancelled search too, which leaves code and name as they were.
    ds->close();
}

bool SelectorRows::todos(const Selector &s)
{
    // Blank counts as all, and spaces around are ignored: " * " and "" both give true.
    return s.codigo->text().trimmed() == QLatin1String("*") || s.codigo->text().trimmed().isEmpty();
}

int SelectorRows::codigo(const Selector &s)
{
    bool ok = false;
    // "12" gives 12, while "1,5" or "12a" fails as a whole and takes the message path.
    const int valor = s.codigo->text().trimmed().toInt(&ok);
    if (!ok) {
        Messages::information(QStringLiteral("Atenção.. código inválido: informe um número ou * "
                                             "para todos."));
        s.codigo->setFocus();
        abortSilently();
    }
    return valor;
}
