#pragma once

#include "collection/BoletoTypes.h"
#include "collection/OnDemand.h"
#include "collection/Sacado.h"
#include "platform/Currency.h"

#include <QAnyStringView>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <utility>

class QImage;
class TTucaBoleto;
class TTucaTitulo;

// A text property of a title: the value written, or characters that the list of titles keeps
// for a return (TListadeBoletos::keepText), made into the text the first time it is read. The
// kept characters are held as a text that only points at them (which owns no room, where a
// text made or written owns its own), so that a copy of it never outlives the list.
class TTucaTituloTexto
{
public:
    const QString &get() const
    {
        if (m_text.capacity() == 0 && !m_text.isEmpty()) [[unlikely]]
            m_text = QString(m_text.constData(), m_text.size());
        return m_text;
    }
    void set(QString value) { m_text = std::move(value); }
    // The characters must stay where they are while the title lives.
    void keep(QStringView chars)
    {
        // An empty text points at no kept characters.
        static constexpr char16_t kNone[] = u"";
        m_text.setRawData(reinterpret_cast<const QChar *>(chars.isEmpty() ? kNone
                                                                           : chars.utf16()),
                          chars.size());
    }

private:
    mutable QString m_text;
};

// How a title was paid, as a return file tells it.
class TTucaTituloLiquidacao
{
public:
    int Banco = 0;
    QString Agencia;
    QString Origem;
    QString FormaPagto;
};

// The occurrence of a title: a remittance instruction or what a return file reported. Its
// code and text come from the bank selected at the moment they are read.
class TTucaOcorrencia
{
public:
    explicit TTucaOcorrencia(TTucaTitulo *owner) : m_titulo(owner) {}

    TTucaTipoOcorrencia Tipo = TTucaTipoOcorrencia::toRemessaRegistrar;

    QString Descricao() const;
    QString CodigoBanco() const;

    // The occurrence code exactly as a return file gave it. When the bank has no text for the
    // occurrence, the description says that this code is unknown instead of borrowing the
    // text of another occurrence.
    const QString &codeRead() const { return m_codeRead.get(); }
    void setCodeRead(const QString &code) { m_codeRead.set(code); }
    // The same from a return's line, kept by the title list.
    void keepCodeRead(QAnyStringView code);

private:
    TTucaTitulo *m_titulo;
    TTucaTituloTexto m_codeRead;
};

// One title: a receivable collected through the bank. Plain properties are public members;
// those whose writers apply a rule are a getter and a setX(), and those a return seldom fills
// (the payer, messages, instructions) are an accessor to a part made when first written. The bank (and, for the nosso
// número, the carteira and the payee's convênio) must be set before the values it sizes.
class TTucaTitulo
{
public:
    explicit TTucaTitulo(TTucaBoleto *owner);
    TTucaTitulo(const TTucaTitulo &) = delete;
    TTucaTitulo &operator=(const TTucaTitulo &) = delete;

    TTucaBoleto *TucaBoleto() const { return m_boleto; }

    QString LocalPagamento;
    QString EspecieDoc = QStringLiteral("DM");
    TTucaAceiteTitulo Aceite = TTucaAceiteTitulo::atNao;
    QDateTime DataProcessamento;
    TTucaCarteiraEnvio CarteiraEnvio = TTucaCarteiraEnvio::tceCedente;
    TTucaCodigoDesconto CodigoDesconto = TTucaCodigoDesconto::cdSemDesconto;
    TTucaCodigoJuros CodigoMoraJuros = TTucaCodigoJuros::cjValorDia;
    TTucaCodigoMulta CodigoMulta = TTucaCodigoMulta::cmValorFixo;
    TTucaCodigoNegativacao CodigoNegativacao = TTucaCodigoNegativacao::cnNenhum;
    QString CodigoLiquidacao;
    QString CodigoLiquidacaoDescricao;
    bool Verso = false;
    TTucaOcorrencia OcorrenciaOriginal{this};
    TTucaTipoDesconto TipoDesconto = TTucaTipoDesconto::tdNaoConcederDesconto;
    TTucaTipoDesconto TipoDesconto2 = TTucaTipoDesconto::tdNaoConcederDesconto;
    // The line of the return file its detail starts at (0 for a title not read from a file):
    // what a user is told to look at when a title of the file is refused.
    int LinhaRetorno = 0;
    QDate DataOcorrencia;
    QDate DataCredito;
    QDate DataBaixa;
    Currency ValorDespesaCobranca;
    Currency ValorAbatimento;
    Currency ValorDesconto;
    Currency ValorMoraJuros;
    Currency ValorIOF;
    Currency ValorOutrasDespesas;
    Currency ValorOutrosCreditos;
    Currency ValorPago;
    Currency ValorRecebido;
    bool MultaValorFixo = false;
    TTucaTipoImpressao TipoImpressao = TTucaTipoImpressao::tipNormal;
    TTucaCaracTitulo CaracTitulo = TTucaCaracTitulo::tcSimples;

    // Dates, amounts and the payment's origin that a remittance or a printed boleto uses and
    // a return seldom gives: in the part of the title made when first written, read as empty
    // (or zero) before.
    QDate &DataDocumento() { return m_frio.get().DataDocumento; }
    const QDate &DataDocumento() const { return m_frio.get().DataDocumento; }
    QDate &DataAbatimento() { return m_frio.get().DataAbatimento; }
    const QDate &DataAbatimento() const { return m_frio.get().DataAbatimento; }
    QDate &DataDesconto() { return m_frio.get().DataDesconto; }
    const QDate &DataDesconto() const { return m_frio.get().DataDesconto; }
    QDate &DataDesconto2() { return m_frio.get().DataDesconto2; }
    const QDate &DataDesconto2() const { return m_frio.get().DataDesconto2; }
    QDate &DataMoraJuros() { return m_frio.get().DataMoraJuros; }
    const QDate &DataMoraJuros() const { return m_frio.get().DataMoraJuros; }
    QDate &DataMulta() { return m_frio.get().DataMulta; }
    const QDate &DataMulta() const { return m_frio.get().DataMulta; }
    QDate &DataLimitePagto() { return m_frio.get().DataLimitePagto; }
    const QDate &DataLimitePagto() const { return m_frio.get().DataLimitePagto; }
    Currency &ValorDesconto2() { return m_frio.get().ValorDesconto2; }
    const Currency &ValorDesconto2() const { return m_frio.get().ValorDesconto2; }
    double &PercentualMulta() { return m_frio.get().PercentualMulta; }
    const double &PercentualMulta() const { return m_frio.get().PercentualMulta; }
    Currency &ValorDescontoAntDia() { return m_frio.get().ValorDescontoAntDia; }
    const Currency &ValorDescontoAntDia() const { return m_frio.get().ValorDescontoAntDia; }
    TTucaTituloLiquidacao &Liquidacao() { return m_liquidacao.get(); }
    const TTucaTituloLiquidacao &Liquidacao() const { return m_liquidacao.get(); }

    // Texts that a return reads from every detail: kept by the title list as characters and
    // made into text when first read (keepX, for return readers), or written (setX).
    const QString &NumeroDocumento() const { return m_numeroDocumento.get(); }
    void setNumeroDocumento(const QString &value) { m_numeroDocumento.set(value); }
    void keepNumeroDocumento(QAnyStringView chars);
    const QString &SeuNumero() const { return m_seuNumero.get(); }
    void setSeuNumero(const QString &value) { m_seuNumero.set(value); }
    void keepSeuNumero(QAnyStringView chars);

    // The motives of the occurrence as the return gave them, and their texts. A return reader
    // hands each motive to keepMotivo, which leaves it with the list of titles until the
    // lists are first reached.
    QStringList &MotivoRejeicaoComando()
    {
        makeMotivos();
        return m_motivos.get().codigos;
    }
    const QStringList &MotivoRejeicaoComando() const
    {
        makeMotivos();
        return std::as_const(m_motivos).get().codigos;
    }
    QStringList &DescricaoMotivoRejeicaoComando()
    {
        makeMotivos();
        return m_motivos.get().descricoes;
    }
    const QStringList &DescricaoMotivoRejeicaoComando() const
    {
        makeMotivos();
        return std::as_const(m_motivos).get().descricoes;
    }
    void keepMotivo(const QString &codigo, const QString &descricao);

    // The payer, the messages and instructions of the boleto and the texts only a remittance or
    // a printed boleto uses: made when first written (a title read from a return seldom has
    // any of them), read as empty before.
    TTucaSacado &Sacado()
    {
        makeSacado();
        return m_sacado.get();
    }
    const TTucaSacado &Sacado() const
    {
        makeSacado();
        return std::as_const(m_sacado).get();
    }
    // The payer as a return gives it: its kind, document and name, kept by the list of titles
    // as characters (the name and document of thousands of payers, few of them ever read) and
    // made into the payer's part when Sacado() is first reached. A null document (not an
    // empty one) leaves the payer's document as it is.
    void keepSacado(TTucaPessoa pessoa, QAnyStringView documento, QAnyStringView nome);
    QString &UsoBanco() { return m_frio.get().UsoBanco; }
    const QString &UsoBanco() const { return m_frio.get().UsoBanco; }
    QString &EspecieMod() { return m_frio.get().EspecieMod; }
    const QString &EspecieMod() const { return m_frio.get().EspecieMod; }
    QStringList &Mensagem() { return m_frio.get().Mensagem; }
    const QStringList &Mensagem() const { return m_frio.get().Mensagem; }
    QStringList &Informativo() { return m_frio.get().Informativo; }
    const QStringList &Informativo() const { return m_frio.get().Informativo; }
    QString &Instrucao1() { return m_frio.get().Instrucao1; }
    const QString &Instrucao1() const { return m_frio.get().Instrucao1; }
    QString &Instrucao2() { return m_frio.get().Instrucao2; }
    const QString &Instrucao2() const { return m_frio.get().Instrucao2; }
    QString &Instrucao3() { return m_frio.get().Instrucao3; }
    const QString &Instrucao3() const { return m_frio.get().Instrucao3; }
    QStringList &Detalhamento() { return m_frio.get().Detalhamento; }
    const QStringList &Detalhamento() const { return m_frio.get().Detalhamento; }
    QString &ArquivoLogoEmp() { return m_frio.get().ArquivoLogoEmp; }
    const QString &ArquivoLogoEmp() const { return m_frio.get().ArquivoLogoEmp; }
    QString &Competencia() { return m_frio.get().Competencia; }
    const QString &Competencia() const { return m_frio.get().Competencia; }
    QString &Referencia() { return m_frio.get().Referencia; }
    const QString &Referencia() const { return m_frio.get().Referencia; }
    QString &Versao() { return m_frio.get().Versao; }
    const QString &Versao() const { return m_frio.get().Versao; }
    QString &TextoLivre() { return m_frio.get().TextoLivre; }
    const QString &TextoLivre() const { return m_frio.get().TextoLivre; }

    // Due date and protest: Vencimento, DataProtesto, DiasDeProtesto and TipoDiasProtesto are
    // kept consistent with each other after every write (business days are Monday to Friday).
    const QDate &Vencimento() const { return m_vencimento; }
    void setVencimento(const QDate &value);
    const QDate &DataProtesto() const { return frio().DataProtesto; }
    void setDataProtesto(const QDate &value);
    int DiasDeProtesto() const { return frio().DiasDeProtesto; }
    void setDiasDeProtesto(int value);
    TTucaTipoDiasIntrucao TipoDiasProtesto() const { return frio().TipoDiasProtesto; }
    void setTipoDiasProtesto(TTucaTipoDiasIntrucao value);

    // Only the digits are kept, zero-filled to the bank's maximum for this carteira and
    // convênio; a longer number raises "Tamanho Máximo do Nosso Número é: <n>".
    const QString &NossoNumero() const { return m_nossoNumero.get(); }
    void setNossoNumero(const QString &value);
    // The same from a return's line, kept by the list of titles as characters (the rule is
    // the same) and made into text when first read.
    void keepNossoNumero(QAnyStringView value);
    // For a title read from a return (LinhaRetorno set): refuses, naming the line, a nosso
    // número that holds anything but digits and the blanks around them, or a blank after its
    // digits where the layout fills the field with the number (where a digit should be).
    void checkNossoNumeroRead(QAnyStringView value) const;
    // A number is zero-filled to the bank's carteira size; other texts are kept as written.
    const QString &Carteira() const { return m_carteira; }
    void setCarteira(const QString &value);
    // The same from a return's line.
    void setCarteira(QAnyStringView value);
    // Accepted only when the bank lists it.
    const QString &CodigoMora() const { return frio().CodigoMora; }
    void setCodigoMora(const QString &value);
    const QString &CodigoGeracao() const { return frio().CodigoGeracao; }
    void setCodigoGeracao(const QString &value);
    // Rounded to whole cents, an exact half cent to the even cent.
    Currency ValorDocumento() const { return m_valorDocumento; }
    void setValorDocumento(Currency value);
    // In a booklet (carnê) the installment may not exceed the total: write the total first.
    int Parcela() const { return frio().Parcela; }
    void setParcela(int value);
    int TotalParcelas() const { return frio().TotalParcelas; }
    void setTotalParcelas(int value);

    // Loads the payee's logo into the picture when its file exists; otherwise leaves it.
    void CarregaLogoEmp(QImage &pictureLogo) const;

private:
    void makeMotivos() const
    {
        if (m_motivosKept) [[unlikely]]
            makeKeptMotivos();
    }
    void makeKeptMotivos() const;
    void makeSacado() const
    {
        if (m_sacadoKept) [[unlikely]]
            makeKeptSacado();
    }
    void makeKeptSacado() const;

    // What only a remittance or a printed boleto uses.
    struct Frio
    {
        QDate DataDocumento;
        QDate DataAbatimento;
        QDate DataDesconto;
        QDate DataDesconto2;
        QDate DataMoraJuros;
        QDate DataMulta;
        QDate DataLimitePagto;
        QDate DataProtesto;
        Currency ValorDesconto2;
        Currency ValorDescontoAntDia;
        double PercentualMulta = 0;
        int DiasDeProtesto = 0;
        TTucaTipoDiasIntrucao TipoDiasProtesto = TTucaTipoDiasIntrucao::diCorridos;
        int Parcela = 0;
        int TotalParcelas = 0;
        QString CodigoMora;
        QString CodigoGeracao = QStringLiteral("2");
        QString UsoBanco;
        QString EspecieMod;
        QStringList Mensagem;
        QStringList Informativo;
        QString Instrucao1;
        QString Instrucao2;
        QString Instrucao3;
        QStringList Detalhamento;
        QString ArquivoLogoEmp;
        QString Competencia;
        QString Referencia;
        QString Versao;
        QString TextoLivre;
    };

    struct Motivos
    {
        QStringList codigos;
        QStringList descricoes;
    };
    // The part read, never made by reading (also from the title's own writers).
    const Frio &frio() const { return m_frio.get(); }

    void AjustarDiasProtesto();
    bool isBooklet() const;

    TTucaBoleto *m_boleto;
    QDate m_vencimento;
    TTucaTituloTexto m_nossoNumero;
    QString m_carteira;
    Currency m_valorDocumento;
    // Apart: most titles of a return have no motive, or only those the list keeps.
    mutable OnDemand<Motivos> m_motivos;
    // Motives kept by the list of titles: how many, from which.
    mutable quint32 m_motivosAt = 0;
    mutable quint32 m_motivosKept = 0;
    TTucaTituloTexto m_numeroDocumento;
    TTucaTituloTexto m_seuNumero;
    // The payer's characters kept for keepSacado: the document, then the name.
    mutable const char16_t *m_sacadoKept = nullptr;
    quint16 m_sacadoDocumento = 0; // kNoDocument: none given
    quint16 m_sacadoNome = 0;
    TTucaPessoa m_sacadoPessoa = TTucaPessoa::pFisica;
    static constexpr quint16 kNoDocument = 0xFFFF;
    mutable OnDemand<TTucaSacado> m_sacado;
    OnDemand<Frio> m_frio;
    OnDemand<TTucaTituloLiquidacao> m_liquidacao;
};

// A remittance instruction with its text, for screens that let the user pick one.
struct TTucaOcorrenciaRemessa
{
    TTucaTipoOcorrencia Tipo;
    QString Descricao;
};
using TTucaOcorrenciasRemessa = QList<TTucaOcorrenciaRemessa>;
