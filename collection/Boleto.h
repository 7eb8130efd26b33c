#pragma once

#include "collection/Banco.h"
#include "collection/Cedente.h"
#include "collection/ListadeBoletos.h"
#include "platform/net/DAVeZivo.h"

#include <QDateTime>
#include <QPointer>
#include <memory>

class QIODevice;
class TTucaBoletoFCClass;

// The boleto component: the one object through which the screens collect receivables by a
// bank. Select the bank (Banco()->setTipoCobranca), fill the payee (Cedente()), create one
// title per receivable (CriarTituloNaLista) and then write a remittance (GerarRemessa), print
// through the linked printer, or read a return file (LerRetorno) into a fresh list of titles.
// Every failure raises Error with a Portuguese message for the calling screen to show.
class TTucaBoleto
{
public:
    TTucaBoleto();
    ~TTucaBoleto();
    TTucaBoleto(const TTucaBoleto &) = delete;
    TTucaBoleto &operator=(const TTucaBoleto &) = delete;

    TTucaBanco *Banco() const { return m_banco.get(); }
    TTucaCedente *Cedente() const { return m_cedente.get(); }
    TListadeBoletos &ListadeBoletos() { return m_lista; }
    const TListadeBoletos &ListadeBoletos() const { return m_lista; }

    TTucaBoletoFCClass *TucaBoletoFC() const { return m_printer; }
    // Links the printer both ways; the previous printer loses its link.
    void setTucaBoletoFC(TTucaBoletoFCClass *printer);

    QString DirArqRemessa;
    QString DirArqRetorno;
    TTucaLayoutRemessa LayoutRemessa = TTucaLayoutRemessa::c400;
    bool ImprimirMensagemPadrao = true;
    QString NomeArqRemessa;
    QString NomeArqRetorno;
    int NumeroArquivo = 0;
    QDate DataArquivo;
    QDate DataCreditoLanc;
    bool LeCedenteRetorno = false;
    bool Homologacao = false;
    bool RemoveAcentosArqRemessa = false;

    TTucaTitulo *CriarTituloNaLista();
    // Writes the remittance file of all titles and answers its path.
    QString GerarRemessa(int numeroRemessa);
    // The same file written under a temporary name beside its own (its path answered), for a
    // caller that commits the numbers it holds first and then gives it its name with
    // NomearRemessa (the file's path answered): a remittance whose numbers were never
    // committed never stands under a remittance's name.
    QString GerarRemessaTemporaria(int numeroRemessa);
    QString NomearRemessa(const QString &temporaria);
    // Reads a return file (from the stream when one is given) into a new list of titles. A
    // file that cannot be read in full leaves the list empty.
    void LerRetorno(QIODevice *aStream = nullptr);
    void ChecarDadosObrigatorios() const;
    // The layout of a bank number (as a return file names it).
    static TTucaTipoCobranca GetTipoCobranca(int numeroBanco);

    void Imprimir();
    void GerarPDF();
    void GerarHTML();
    void GerarJPG();

    // The mail sender of EnviarEmail; the link clears itself when the sender is destroyed.
    TDAVeZivo *MAIL() const { return FMAIL; }
    void SetMAIL(TDAVeZivo *AValue) { FMAIL = AValue; }
    // Mails every title of the list as one PDF (or HTML) file rendered by the printer,
    // attached inline, to the recipients of sPara (split at ";", or at "," when there is no
    // ";"), with the copies of sCC and the files of Anexos. The message lines become the
    // HTML body when the sender is set to HTML, and always the plain text without tags.
    void EnviarEmail(const QString &sPara, const QString &sAssunto,
                     const QStringList &sMensagem = {}, bool EnviaPDF = true,
                     const QStringList &sCC = {}, const QStringList &Anexos = {});

    // The standard sentences printed on a boleto about protest, rebate, discounts,
    // interest, fine and the last day of payment, appended to the list.
    void AdicionarMensagensPadroes(const TTucaTitulo &titulo, QStringList &aStringList) const;
    static TTucaOcorrenciasRemessa GetOcorrenciasRemessa();

    // Loads payee, bank, account and titles from an INI file or INI text; true when any
    // known section was read.
    bool LerArqIni(const QString &aIniBoletos);
    // Dumps payee, bank, account and titles (with their return data) into an INI file,
    // "Retorno.ini" unless a name is given.
    void GravarArqIni(const QString &dirIniRetorno, const QString &nomeArquivo);

    // The date and time that files and new titles are stamped with: the computer's clock,
    // unless a fixed moment was set (reproducible files, tests).
    QDateTime now() const;
    void setClock(const QDateTime &fixed) { m_fixedNow = fixed; }

private:
    friend class TTucaBoletoFCClass;
    void checkPrinter() const;
    void readIniTitle(const class IniFile &ini, const QString &section);
    QString caminhoRemessa();
    void gravarRemessa(int numeroRemessa, const QString &path);

    // Destroyed in reverse order: the titles, then the payee, then the bank selector.
    std::unique_ptr<TTucaBanco> m_banco;
    std::unique_ptr<TTucaCedente> m_cedente;
    TListadeBoletos m_lista;
    TTucaBoletoFCClass *m_printer = nullptr;
    QPointer<TDAVeZivo> FMAIL;
    QDateTime m_fixedNow;
};
