#pragma once

#include <QString>
#include <QStringList>

// The workstation's e-mail account and the plain routines the e-mail screens share.

// Section CaminhoEmail of ConfigCaminhosExpImp.ini in the program folder.
struct ConfigEmail
{
    QString usuario, senha, servidor, porta, remetente, destinatario, assunto, mensagem,
        autenticacao;
    static QString arquivo();
    // The password comes back in clear; a missing file or key reads as empty text.
    static ConfigEmail ler();
    // The password is written protected; false when the file cannot be written.
    bool gravar() const;
};

// The account of the developer's test button: its own section (EmailTesteDesenvolvedor of
// ConfigCaminhos.ini); the button is hidden while the section names no server.
struct ContaTesteDesenvolvedor
{
    QString servidor, porta, usuario, senha, remetente, destinatario;
    static ContaTesteDesenvolvedor ler();
    bool existe() const { return !servidor.trimmed().isEmpty(); }
};

// What the workstation's network interfaces tell of its connection.
struct FlagsConexao
{
    bool conectado = false;
    bool modem = false, lan = false, proxy = false, modemOcupado = false;
    static FlagsConexao doSistema();
};
bool EstadoConexaoInternet(QString &texto);
bool EstadoConexaoInternet(const FlagsConexao &flags, QString &texto);

// The content type of an index of the MIME table; an index outside it leaves the text alone.
void TipoConteudoMIME(int indice, QString &texto);

// Port "25": STARTTLS when the server offers it, and a server without it gets no login;
// "465": TLS from the start; any other: STARTTLS required.
bool EnviarEmailSMTP(const QString &host, const QString &porta, const QString &usuario,
                     const QString &senha, const QString &remetenteTexto,
                     const QString &remetente, const QString &destinatarios,
                     const QString &assunto, const QString &corpo, int tipoCorpo,
                     int tipoAnexo, bool confirmacaoLeitura, const QStringList &anexos);
bool TestarContaSMTP(const QString &host, const QString &porta, const QString &usuario,
                     const QString &senha);

// Authorities trusted besides the system's store for the SMTP server (key ArquivoCAs of the
// section CaminhoEmail); tests point it at their own authority. Key ConectarEm ("host:port")
// sends the connection through a tunnel or relay in front of the server.
QString ArquivoCAsEmail();
