#pragma once

#include "platform/Currency.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

// Field types of the fiscal XML writer and reader engines.
enum TpcnTipoCampo {
    tcStr, tcInt, tcDat, tcDatHor, tcEsp, tcDe2, tcDe3, tcDe4, tcDe10, tcHor, tcDe6, tcDatCFe,
    tcHorCFe, tcDatVcto, tcDatHorCFe, tcBoolStr, tcStrOrig, tcNumStr
};

enum TpcnFormatoGravacao { fgXML, fgTXT };

// Options of the writer engine (the NF-e writer has options of its own, a different class).
class TGeradorOpcoes
{
public:
    QChar DecimalChar = QLatin1Char('.');
    bool SomenteValidar = false;        // check and alert, but write no field
    bool IdentarXML = false;
    bool RetirarEspacos = true;
    bool RetirarAcentos = true;
    int TamanhoIdentacao = 3;
    bool SuprimirDecimais = false;      // whole decimal values without decimals
    bool TagVaziaNoFormatoResumido = true;
    QString FormatoAlerta = QStringLiteral("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
    QString QuebraLinha;                // carried for the writers; the engine does not read it
};

// The text generator behind every fiscal XML writer. A writer walks its model calling
// wGrupo for each group tag and wCampo for each leaf, in layout order; each value is
// formatted by its type and checked against the layout's bounds, and every breach becomes an
// alert line instead of stopping the writing. With a TXT template loaded, the same calls
// also fill the TXT rendering of the document.
class TGerador
{
public:
    QString ArquivoFormatoXML;
    QString ArquivoFormatoTXT;
    QStringList LayoutArquivoTXT;   // the TXT template; empty means the TXT mode is off
    QStringList ListaDeAlertas;
    QString TagNivel;               // path of the open groups, used in alerts
    QString IDNivel;                // group id of the last wGrupo (TXT mode)
    TGeradorOpcoes Opcoes;
    QString Prefixo;                // namespace prefix of the NFS-e variants
    QString IgnorarTagNivel;        // "|tag|tag|": tags that never change TagNivel
    QString IgnorarTagIdentacao;    // "|tag|tag|": tags written one level further out

    // An opening tag (name, optionally attributes) or a closing tag ("/" + name).
    void wGrupo(const QString &TAG, const QString &ID = QString(), bool Identar = true);
    // One leaf element. ocorrencias: 1 mandatory, 0 optional. Atributo: name="value".
    // With ParseTextoXML off the text is written as given: the caller guarantees it is
    // XML-safe (codes, Base64, a CDATA section).
    void wCampo(TpcnTipoCampo Tipo, const QString &ID, const QString &TAG, int min, int max,
                int ocorrencias, const QVariant &valor, const QString &Descricao = QString(),
                bool ParseTextoXML = true, const QString &Atributo = QString());
    void wCampo(TpcnTipoCampo Tipo, const QString &ID, const QString &TAG, int min, int max,
                int ocorrencias, Currency valor, const QString &Descricao = QString(),
                bool ParseTextoXML = true, const QString &Atributo = QString())
    {
        wCampo(Tipo, ID, TAG, min, max, ocorrencias, QVariant::fromValue(valor), Descricao,
               ParseTextoXML, Atributo);
    }
    // A CNPJ or a CPF element, chosen by the number of digits.
    void wCampoCNPJCPF(const QString &ID1, const QString &ID2, const QString &CNPJCPF,
                       bool obrigatorio = true, bool PreencheZeros = true);
    // The CNPJ / CPF of a party of country cPais (empty element for a party abroad).
    void wCampoCNPJ(const QString &ID, const QString &CNPJ, int cPais, bool obrigatorio);
    void wCampoCPF(const QString &ID, const QString &CPF, int cPais, bool obrigatorio);
    void wAlerta(const QString &ID, const QString &TAG, const QString &Descricao,
                 const QString &Alerta);
    // Ready-made XML appended unchanged.
    void wTexto(const QString &Texto);

    void wGrupoNFSe(const QString &TAG, const QString &ID = QString(), bool Identar = true);
    void wCampoNFSe(TpcnTipoCampo Tipo, const QString &ID, const QString &TAG, int min, int max,
                    int ocorrencias, const QVariant &valor, const QString &Descricao = QString(),
                    bool ParseTextoXML = true, const QString &Atributo = QString());

    // TXT mode.
    void gtNivel(const QString &ID);
    void gtCampo(const QString &Tag, const QString &ConteudoProcessado);
    void gtAjustarRegistros(const QString &ID);

    // Writes the XML (UTF-8) or the TXT (Windows-1252) text followed by one line break.
    // File errors raise Error.
    bool SalvarArquivo(const QString &CaminhoArquivo, TpcnFormatoGravacao FormatoGravacao = fgXML);

private:
    void appendIndentation(QString &xml) const;
    bool txtMode() const { return !LayoutArquivoTXT.isEmpty(); }

    int m_nivelIdentacao = 0;
    // TXT mode: the first line of the records of the last opening of each group id, so a
    // field fills its own group's records and never those of an earlier occurrence.
    QHash<QString, qsizetype> m_inicioRegistros;
};
