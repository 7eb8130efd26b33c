#pragma once

#include <QString>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The plain controls screens build by the dozen, each made with the object name that tests and
// settings find it by.
namespace NamedWidgets {

QLabel *rotulo(const QString &texto, QWidget *parent, const char *nome = nullptr);
QPushButton *botao(const QString &texto, QWidget *parent, const char *nome);
// A text box; with largura above 0, of that fixed width.
QLineEdit *edit(QWidget *parent, const char *nome, bool somenteLeitura = false, int largura = 0);
QComboBox *combo(QWidget *parent, const char *nome);
// A date box in dd/MM/yyyy that opens its calendar.
QDateEdit *campoData(QWidget *parent, const char *nome);

// Any other control, given its object name as it is made.
template <typename W>
W *nomeado(W *w, const char *nome)
{
    w->setObjectName(QLatin1String(nome));
    return w;
}

} // namespace NamedWidgets
