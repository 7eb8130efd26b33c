/*
 * Tests text-message sending through two web-service providers against a fake server that records
 * each call and returns scripted answers. TSmsNormal sends or schedules one message, choosing the
 * provider from its name, while the TSMS facade picks an adapter by name for balance and password
 * operations. A test scripts an answer, runs the operation, then inspects the recorded path,
 * action and fields. Failures arrive as Error exceptions, whose text the fixture turns into a
 * string for comparison.
 */
#include "support/FakeSmsProviders.h"
#include "support/ScriptedMessages.h"

#include "customers/messaging/SMS.h"
#include "platform/Exceptions.h"
#include "platform/os/ProgramFolder.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SmsGateway : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The program folder and the fake providers must share the same temporary directory, so
        // the folder is set before any sender is created.
        ProgramFolder::setPath(m_dir.path());
        providers = std::make_unique<FakeSmsProviders>(m_dir.path());
        // The clock is fixed so that the dates and times a sender fills in by itself can be
        // compared exactly.
        TSmsNormal::setRelogio([] { return QDateTime(QDate(2026, 3, 9), QTime(14, 5, 7)); });
    }
    void TearDown() override
    {
        // The clock and the program folder are static settings that outlive the fixture, so both
        // are reset for the tests that follow.
        TSmsNormal::setRelogio({});
        ProgramFolder::setPath(QString());
    }
    // Returns the message of the Error thrown by fn, or an empty string when nothing was thrown.
    // An exception of another type is not caught and fails the test.
    static QString errorOf(const std::function<void()> &fn)
    {
        try {
            fn();
        } catch (const Error &e) {
            return e.message();
        }
        return {};
    }
    // A complete message for the given provider. The phone carries punctuation to be cleaned, and
    // the text has accents, an ampersand and angle brackets, which must survive the trip through
    // XML.
    TSmsNormal sender(const QString &provider)
    {
        TSmsNormal s;
        s.NomeEmpresa = provider;
        s.Usuario = QStringLiteral("loja01");
        s.Senha = QStringLiteral("segredo9");
        s.Celular = QStringLiteral("(11) 9876-5432");
        s.Mensagem = QStringLiteral("Promoção & ofertas <hoje>");
        s.SeuNumero = QStringLiteral("7");
        s.Lote = QStringLiteral("3");
        return s;
    }
    // Declared before the providers so that it is destroyed after them, and the directory outlasts
    // the object that was given its path.
    QTemporaryDir m_dir;
    std::unique_ptr<FakeSmsProviders> providers;
};

TEST_F(SmsGateway, ProviderASendCarriesItsFieldsInOrderWithThePhoneCleaned)
{
    providers->result("EnviaSMS", "OK");
    TSmsNormal s = sender("tww"); // the name compares without regard to case
    EXPECT_EQ(s.EnviarSms(), "OK");
    // An ASSERT, because taking the first element of an empty list is not valid.
    ASSERT_EQ(providers->calls().size(), 1);
    const auto call = providers->calls().first();
    EXPECT_EQ(call.path, "/reluzcap/wsreluzcap.asmx");
    EXPECT_EQ(call.action, QString(FakeSmsProviders::kNamespaceA) + "/EnviaSMS");
    // The list comparison checks order as well as content. In the phone, "(11) 9876-5432" loses
    // its brackets and hyphen but keeps the space.
    const QList<QPair<QString, QString>> expected{{"NumUsu", "loja01"},
                                                  {"Senha", "segredo9"},
                                                  {"SeuNum", "7"},
                                                  {"Celular", "11 98765432"},
                                                  {"Mensagem", "Promoção & ofertas <hoje>"}};
    EXPECT_EQ(call.fields, expected) << "the blank typed inside the phone stays";
    EXPECT_EQ(s.Empresa, TSmsNormal::empTww);
}

TEST_F(SmsGateway, ProviderBSendsNowWithTheDateTwiceAndSchedulesWithTheMessageNumberAsBatch)
{
    TSmsNormal s = sender("SMS DIGITAL");
    s.EnviarSms();
    // The same object is reused, and the schedule is set only after the immediate send, so the
    // first call takes its dates from the fixed clock.
    s.DataAgenda = "10/03/2026";
    s.HoraAgenda = "08:30:00";
    s.AgendarEnvioSms();
    const auto calls = providers->calls();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].path, "/WebService_Asp.asmx");
    EXPECT_EQ(calls[0].action, QString(FakeSmsProviders::kNamespaceB) + "SendSms");
    QStringList names;
    for (const auto &f : calls[0].fields)
        names << f.first;
    EXPECT_EQ(names, QStringList({"Usuario", "PassWord", "Lote", "Celular", "Mensagem", "Data",
                                  "Hora", "DataExpira", "HoraExpira", "SeuNumero"}));
    EXPECT_EQ(calls[0].field("Lote"), "3");
    EXPECT_EQ(calls[0].field("Data"), "09/03/2026");
    EXPECT_EQ(calls[0].field("DataExpira"), "09/03/2026");
    // An immediate send puts date and time together in the hour field; a scheduled one puts only
    // the time there.
    EXPECT_EQ(calls[0].field("Hora"), "09/03/2026 14:05:07");
    EXPECT_EQ(calls[0].field("HoraExpira"), "09/03/2026 14:05:07");
    // Scheduled: the batch field carries the message's number; it expires a day later.
    EXPECT_EQ(calls[1].field("Lote"), "7");
    EXPECT_EQ(calls[1].field("Data"), "10/03/2026");
    EXPECT_EQ(calls[1].field("Hora"), "08:30:00");
    EXPECT_EQ(calls[1].field("DataExpira"), "11/03/2026");
    EXPECT_EQ(calls[1].field("HoraExpira"), "08:30:00");
}

TEST_F(SmsGateway, ProviderAScheduleGoesAsAnXmlDateTime)
{
    TSmsNormal s = sender("TWW");
    s.DataAgenda = "10/03/2026";
    s.HoraAgenda = "08:30:00";
    s.AgendarEnvioSms();
    ASSERT_EQ(providers->calls().size(), 1);
    EXPECT_EQ(providers->calls()[0].operation, "EnviaSMSAge");
    // The day comes first in the typed date, so 10/03/2026 must become 10 March and not 3 October.
    EXPECT_EQ(providers->calls()[0].field("Agendamento"), "2026-03-10T08:30:00");
}

TEST_F(SmsGateway, FacadeFindsTheAdapterByNameAndTellsWhatItLacks)
{
    TSMS sms;
    sms.Empresa().NomeEmpresa = "TWW";
    sms.Empresa().Usuario = "loja01";
    sms.Empresa().Senha = "velha123";
    sms.Empresa().SenhaNova = "nova4567";
    // Zero and negative balances are ordinary results, returned as they are and not treated as
    // errors.
    for (const auto &[answer, balance] : {std::pair{"0", 0.0}, {"-15", -15.0}, {"250", 250.0}}) {
        providers->result("VerCredito", answer);
        EXPECT_EQ(sms.VerCredito(), balance);
    }
    providers->result("AlteraSenha", "false");
    EXPECT_FALSE(sms.AlterarSenha());
    providers->result("AlteraSenha", "true");
    EXPECT_TRUE(sms.AlterarSenha());
    // The current password travels as SenhaAntiga, ahead of the new one.
    EXPECT_EQ(providers->calls().last().fields,
              (QList<QPair<QString, QString>>{
                  {"NumUsu", "loja01"}, {"SenhaAntiga", "velha123"}, {"SenhaNova", "nova4567"}}));

    // Changing the name on the same facade object is enough to switch adapters for the next
    // operation. This provider writes its balance with a decimal comma, so "1234,5" must be read
    // as 1234.5.
    sms.Empresa().NomeEmpresa = "SMS DIGITAL";
    providers->result("SaldoSms", "1234,5");
    EXPECT_DOUBLE_EQ(sms.VerCredito(), 1234.5);
    EXPECT_EQ(providers->calls().last().operation, "SaldoSms");
    const QString missing = "A função atualizar saldo para a empresa SMS DIGITAL não está disponível";
    // The facade offers neither a password change nor sending for this provider, and both refusals
    // carry the same text. Sending to it goes through TSmsNormal.
    EXPECT_EQ(errorOf([&] { sms.AlterarSenha(); }), missing);
    EXPECT_EQ(errorOf([&] { sms.EnviarSms(); }), missing);
    providers->result("SaldoSms", "sem saldo");
    EXPECT_FALSE(errorOf([&] { sms.VerCredito(); }).isEmpty()) << "a balance that is no number";
}

TEST_F(SmsGateway, AnUnknownProviderStopsEveryOperationBeforeAnyCall)
{
    const QString msg = "As funções para a empresa ZAP não estão disponíveis";
    TSMS sms;
    sms.Empresa().NomeEmpresa = "ZAP";
    EXPECT_EQ(errorOf([&] { sms.VerCredito(); }), msg);
    EXPECT_EQ(errorOf([&] { sms.EnviarSms(); }), msg);
    // The direct sender refuses an unknown name with the same message as the facade, and its
    // provider stays at empNenhum.
    TSmsNormal s = sender("ZAP");
    EXPECT_EQ(errorOf([&] { s.EnviarSms(); }), msg);
    EXPECT_EQ(errorOf([&] { s.AgendarEnvioSms(); }), msg);
    EXPECT_EQ(s.Empresa, TSmsNormal::empNenhum);
    EXPECT_TRUE(providers->calls().isEmpty());
}

TEST_F(SmsGateway, FaultsAndBadScheduleDatesReachTheCaller)
{
    providers->fault("EnviaSMS");
    TSmsNormal a = sender("TWW");
    EXPECT_TRUE(errorOf([&] { a.EnviarSms(); }).contains("Usuario ou senha invalidos"));
    TSmsNormal b = sender("SMS DIGITAL");
    b.DataAgenda = "10/03/2026";
    b.HoraAgenda = "08:30:00";
    // 31 February does not exist. An expiry date set by the caller is checked, whereas one left
    // blank is worked out from the schedule date.
    b.DataExpira = "31/02/2026";
    EXPECT_FALSE(errorOf([&] { b.AgendarEnvioSms(); }).isEmpty());
    // The one recorded call is the first sender's, which reached the server and came back as a
    // fault.
    EXPECT_EQ(providers->calls().size(), 1) << "the bad expiry stops before the call";
}

} // namespace
