#pragma once

#include <QString>
#include <memory>

class QWidget;
class TfrmMensagem;

// The message windows of closing, reopening and printing a sale.
namespace JanelasFechamento {

// The window that stays up while a step works: the main message and a secondary line
// ("executando..." or what the step is doing now), repainted at each change. It goes when
// the object goes, also when the step fails.
class Aguarde
{
public:
    explicit Aguarde(const QString &mensagem,
                     const QString &linha = QStringLiteral("executando..."),
                     QWidget *owner = nullptr);
    ~Aguarde();
    void mensagem(const QString &texto);
    void linha(const QString &texto);
    // Lets the window be seen before the work goes on (tests shorten it).
    void pausa(int milissegundos);
    // Lets the user read how the work ended (tests shorten it).
    void pausaResultado(int milissegundos);
    void fecha();

private:
    std::unique_ptr<TfrmMensagem> m_janela;
};

// The same window without the wait for events, for the screens that show it over one step and
// change its message as they go; `pontos` above 0 sets the message's point size.
std::unique_ptr<TfrmMensagem> janelaEspera(const QString &texto, int pontos, QWidget *owner);

// The modal message window with its OK button, the caption "Korva - Brenta" and the module
// line; a warning comes on a yellow panel.
void mensagemModulo(const QString &texto, const QString &modulo, bool atencao,
                    QWidget *owner = nullptr);

} // namespace JanelasFechamento
