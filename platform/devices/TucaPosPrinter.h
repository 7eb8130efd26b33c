#pragma once

#include "platform/devices/DevicePort.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

// The receipt printer of a counter, driven by a small tag language: layouts write lines of
// text with tags into Buffer and Imprimir turns them into the commands of the configured
// model and sends them to the port (a file, a device such as a serial line, or host:port).
//
// Tags (a closing-only tag such as "</corte>" is a command; "<n>" ... "</n>" a mode):
//   </zera>            reset the printer (and select the code page again)
//   </ae> </ce> </ad>  align left, centre, right
//   <c> </c>           condensed font on (until </fn> or </c>)
//   </fn>              normal font, no bold, no expanded
//   <n> </n>           bold           <e> </e>  expanded (double width)
//   </linha_simples>   a rule of "-" across the current font's width
//   </logo>            the logo stored in the printer (skipped when ConfigLogo.IgnorarLogo)
//   <mp> </mp>         page mode on / print the page; regions from ConfigurarRegiaoModoPagina
//   <code128> <code128c>  Code 128 of the text up to the closing tag (subset C: digits)
//   <qrcode_tipo> <qrcode_largura> <qrcode_error> <qrcode>  QR code settings and content
//   </corte>           feed LinhasEntreCupons lines and cut
//   </pular_linhas>    feed LinhasEntreCupons lines
//   <mp_regiao:l,t,w,h>  a page-mode region (dots), as ConfigurarRegiaoModoPagina writes it
// Models: ppTexto (plain text: every tag dropped, rules and feeds kept), ppEscPosEpson (ESC/POS,
// the default), ppEscBematech and ppEscDaruma (their command sets). What a model cannot do is
// listed in TagsNaoSuportadas, so layouts can fall back.
enum TTucaPosPrinterModelo { ppTexto, ppEscPosEpson, ppEscBematech, ppEscDaruma };

// The printer's 8-bit code page for text.
enum TTucaPosPaginaCodigo { pcNone, pc437, pc850, pc860, pc1252 };

struct TTucaPosConfigLogo
{
    bool IgnorarLogo = false;
    int KeyCode1 = 32;
    int KeyCode2 = 32;
};

struct TTucaPosConfigQRCode
{
    int Tipo = 2;          // model 1 or 2
    int LarguraModulo = 4; // dots per module, 1 to 16
    int ErrorLevel = 0;    // 0 L, 1 M, 2 Q, 3 H
};

struct TTucaPosConfigBarras
{
    bool MostrarCodigo = false;
    int LarguraLinha = 0; // 0: the printer's default
    int Altura = 0;       // dots; 0: the printer's default
};

class TTucaPosPrinter : public QObject
{
public:
    explicit TTucaPosPrinter(QObject *AOwner = nullptr);
    ~TTucaPosPrinter() override;

    TTucaPosPrinterModelo Modelo() const { return FModelo; }
    // Changing the model closes the port (the printer is set up again on the next job).
    void SetModelo(TTucaPosPrinterModelo AValue);
    QString Porta;
    TTucaPosPaginaCodigo PaginaDeCodigo = pc850;
    int ColunasFonteNormal = 48;
    // Condensed and expanded widths follow the normal one (font B is three quarters as wide;
    // expanded doubles each character).
    int ColunasFonteCondensada() const { return ColunasFonteNormal * 4 / 3; }
    int ColunasFonteExpandida() const { return ColunasFonteNormal / 2; }
    int Colunas() const { return ColunasFonteNormal; }
    int EspacoEntreLinhas = 0; // dots between lines; 0: the printer's default
    int LinhasEntreCupons = 4;
    bool CortaPapel = true;
    TTucaPosConfigLogo ConfigLogo;
    TTucaPosConfigQRCode ConfigQRCode;
    TTucaPosConfigBarras ConfigBarras;

    QStringList Buffer;

    // Opens the port; a port that cannot be opened raises with the reason.
    void Ativar();
    void Desativar();
    bool Ativo() const { return FPorta.isOpen(); }

    // Prints AString, or the buffer when AString is empty (the buffer is then cleared), Copias
    // times. PulaLinha adds a line feed at the end; without DecodificarTags the text goes as
    // written; CodificarPagina converts it to the printer's code page (else UTF-8). Opens the
    // port when it is not open. Port errors raise.
    virtual void Imprimir(const QString &AString = QString(), bool PulaLinha = true,
                          bool DecodificarTags = true, bool CodificarPagina = true, int Copias = 1);
    // The bytes Imprimir would send for one copy.
    QByteArray Traduzir(const QString &AString, bool DecodificarTags = true,
                        bool CodificarPagina = true) const;

    // The tags this model cannot print, as written in a layout ("<mp>", "<code128c>", ...).
    QStringList TagsNaoSuportadas() const;

    // Heights in printer dots: ALinhas lines of text, and a QR code of that content
    // (alphanumeric, level M) with the configured module width.
    int CalcularAlturaTexto(int ALinhas) const;
    int CalcularAlturaQRCodeAlfaNumM(const QString &QRCodeData) const;
    // The tags that set a page-mode region (dots from the page's left top corner).
    QString ConfigurarRegiaoModoPagina(int AEsquerda, int ATopo, int AAltura, int ALargura) const;

private:
    TTucaPosPrinterModelo FModelo = ppEscPosEpson;
    DevicePort FPorta;
};

// Text helpers of the receipt layouts.
namespace PosTexto {

// One line of exactly Colunas characters: the text is cut to Colunas; each "|" becomes blanks,
// the same number for every separator and the blanks left over one each to the last
// separators, so the first part is flush left and the last flush right. A text without "|"
// is padded with blanks on the right.
QString Espalhar(const QString &Texto, int Colunas);
// Lines of at most Colunas characters broken at blanks (a word longer than a line is cut);
// line breaks in the text are kept.
QStringList Quebrar(const QString &Texto, int Colunas);
// The lines of Quebrar joined by line breaks.
QString QuebrarTexto(const QString &Texto, int Colunas);
QString PadDireita(const QString &Texto, int Tamanho, QChar Com = QLatin1Char(' '));
QString PadEsquerda(const QString &Texto, int Tamanho, QChar Com = QLatin1Char(' '));
QString PadCentro(const QString &Texto, int Tamanho, QChar Com = QLatin1Char(' '));
// The integer written with Digitos digits, zero-padded on the left and cut to its last digits.
QString Zeros(qint64 Valor, int Digitos);
// The text without any "<...>" markup.
QString RemoverTags(const QString &Texto);
// The text's length without its tags.
int TamanhoSemTags(const QString &Texto);

} // namespace PosTexto
