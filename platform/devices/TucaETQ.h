#pragma once

#include "platform/devices/DevicePort.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

// A thermal label printer driven in its own command language. Elements are gathered into a
// command list, label by label, and Imprimir sends the whole list to the port at once.
// Positions and bar heights are given in millimetres and turned into printer dots by the
// resolution (PPLA takes tenths of a millimetre in its metric mode instead).
//
// What each language gets (from the makers' public programming manuals):
//   PPLA   <STX>L, D11, m (metric), H heat, P speed, records "1 font h v 000 row col text",
//          barcode records with a letter symbology (upper case shows the code), Q copies, E;
//          feed is the stop position (<STX>f), clearing memory <STX>Q.
//   PPLB   N, D density, S speed, A text and B barcode lines, P copies; back-feed JF/JB,
//   EPL2   feed the tear position (f), clearing memory FK"*". EPL2 has no named fonts: a
//          named font with sizes in dots becomes internal font 3 (or 5 for "A") with the
//          nearest multipliers.
//   ZPL II ^XA, ^PR speed, ~SD darkness, ^FO origin, ^A font (height, width in dots), ^FR
//          reverse, ^BY/^BE/^BC/^BK barcodes, ^PQ copies, ^XZ; back-feed ~JS, feed ~TA,
//          clearing memory ^ID of the DRAM.
// Errors are Error exceptions with a message for the user.
class TTucaETQ
{
public:
    enum TDPI { dpi203, dpi300, dpi600 };
    enum TModelo { etqNenhum, etqPpla, etqPplb, etqZPLII, etqEpl2 };
    enum TBackFeed { bfNone, bfOn, bfOff };
    enum TUnidade { etqMilimetros, etqPolegadas, etqDots };
    enum TOrientacao { orNormal, orRotacao90, orRotacao180, orRotacao270 };
    enum TBarras { barEAN13, barEAN8, barCODE128, barCODE39, barCODABAR };
    enum TExibeCodigo { becPadrao, becSIM, becNAO };

    TDPI DPI = dpi203;
    TModelo Modelo = etqNenhum;
    QString Porta = QStringLiteral("LPT1");
    bool LimparMemoria = true;
    int Temperatura = 10;
    int Velocidade = -1; // the printer's own speed
    TBackFeed BackFeed = bfNone;
    TUnidade Unidade = etqMilimetros;

    // The language of a stored model number: a number of no known language gives etqNenhum,
    // which activation refuses (an enum never holds a value it does not name).
    static TModelo modeloDoNumero(int numero);

    TTucaETQ() = default;
    TTucaETQ(const TTucaETQ &) = delete;
    TTucaETQ &operator=(const TTucaETQ &) = delete;

    // Opens the port for the chosen language; raises when there is no language or the port
    // does not open.
    void Ativar();
    // Closes the port (also when already closed) and drops what was not sent.
    void Desativar();
    bool Ativo() const { return m_ativo; }

    void IniciarEtiqueta();
    // Fonte is an integer (sent as "0".."9", then "A"...) or a named font as text.
    void ImprimirTexto(TOrientacao orientacao, const QVariant &fonte, int multiplicadorH,
                       int multiplicadorV, double vertical, double horizontal,
                       const QString &texto, int subFonte = 0, bool imprimirReverso = false);
    void ImprimirBarras(TOrientacao orientacao, TBarras tipoBarras, int larguraBarraLarga,
                        int larguraBarraFina, double vertical, double horizontal,
                        const QString &texto, double alturaCodBarras,
                        TExibeCodigo exibeCodigo = becPadrao);
    void FinalizarEtiqueta(int copias = 1, int avancoEtq = 0);
    // Finishes an open label, adds the memory clearing when asked and sends everything.
    void Imprimir(int copias = 1, int avancoEtq = 0);

    // What is gathered and not yet sent.
    const QByteArray &ListaComandos() const { return m_comandos; }

private:
    void exigirAtivo() const;
    void abrirSeFechada();
    int pontos(double mm) const;
    int decimosMm(double mm) const { return qRound(mm * 10); }
    QByteArray cabecalho() const;
    bool familiaEpl() const { return Modelo == etqPplb || Modelo == etqEpl2; }

    DevicePort m_porta;
    TModelo m_modeloAtivo = etqNenhum;
    bool m_ativo = false;
    bool m_etiquetaAberta = false;
    qsizetype m_inicioEtiqueta = 0;
    QByteArray m_comandos;
};
