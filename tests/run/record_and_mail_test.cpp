// SPDX-License-Identifier: GPL-3.0-or-later
// What a firing leaves on disk, its record and the plain log beside it, and the mail that
// goes out beside it: the alert timer, the sender and the outbox.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "history/firing_summary.h"
#include "profiles/run_profile.h"
#include "run/firing_record.h"
#include "run/firing_record_writer.h"
#include "run/held_writes.h"
#include "run/log_file.h"
#include "run/mail_outbox.h"
#include "run/mail_setup.h"
#include "run/run_alerts.h"
#include "run/smtp_mail_sender.h"
#include "setup/setup_files.h"
#include "support/recording_mail.h"
#include "support/smtp_sink.h"
#include "support/temp_folder.h"

namespace corvanel::testing {
namespace {

const std::string Header =
    "# program: Corvanel 0.1.0\r\n# kiln: Big, \"old\" kiln\r\n# profile: glaze.txt\r\n"
    "# scale: C\r\n# time unit: H\r\n# tick length (s): 60\r\n# plan: 0 20; 1 120\r\n" +
    std::string(Firing_Record_Columns) + "\r\n";
const std::string Good = "2027-04-01T14:05:00+02:00,0.10,1,30,28,50,,\r\n";  // the 1st is a day

// A damaged line in the middle is skipped and reported by its number; the others stay.
TEST(Firing_Record_Format, ADamagedLineIsSkippedAndReported) {
    const struct {
        std::string Bad_Line;  // put between two good lines
        const char* Problem;
    } cases[] = {{"2027-13-03T14:06:00+02:00,0.1,1,30,28,50,,\r\n", "clock is not readable"},
                 {"2027-04-03T24:06:00+02:00,0.1,1,30,28,50,,\r\n", "clock is not readable"},
                 {"2027-04-03T14:06:00+02:00,0.1,1,3x,28,50,,\r\n", "set value is not a number"},
                 {"2027-04-03T14:06:00+02:00,0.1,256,30,28,50,,\r\n",
                  "segment is not a number from 0 to 255"},
                 {"2027-04-03T14:06:00+02:00,0.1,1.5,30,28,50,,\r\n",
                  "segment is not a number from 0 to 255"},
                 {"2027-04-03T14:06:00+02:00,0.1,1,30,28,50,x,\"a\r\n", "has an unclosed quote"},
                 {"# tick length (s): 0\r\n", "tick length is not a number of seconds"},
                 {"# tick length (s): 3601\r\n", "tick length is not a number of seconds"},
                 {"# scale: K\r\n", "scale is neither F nor C"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Bad_Line);
        Firing_Record record = Parse_Firing_Record(Header + Good + c.Bad_Line + Good);
        ASSERT_EQ(record.Problems.size(), 1u);
        EXPECT_EQ(record.Problems[0].Line_Number, 10u);
        EXPECT_EQ(record.Problems[0].What.English(), c.Problem);
        EXPECT_EQ(record.Lines.size(), 2u);
    }
    // Every field at its last value is still a clock: a leap second at the farthest offset.
    Date_Time clock;
    int offset = 0;
    EXPECT_TRUE(Parse_Clock("2027-12-31T23:59:60+14:59", clock, offset));
    EXPECT_FALSE(Parse_Clock("2027-12-00T23:59:59+00:00", clock, offset));
}

// What the readers read the writer puts down again, quoting and all; a line end in a
// detail is written as spaces. Ticks lie at their real times.
TEST(Firing_Record_Format, LinesAndHeaderReadBackAsWrittenAndTicksLieAtTheirRealTimes) {
    const std::string text =
        "2027-04-03T14:05:09-05:30,12.50,3,123.4,-5,99.9,alarm raised,"
        "\"over \"\"temp\"\", 1250  C\"\r\n";
    Firing_Record record = Parse_Firing_Record(Header + text);
    ASSERT_EQ(record.Lines.size(), 1u);
    Firing_Record_Line& line = record.Lines[0];
    EXPECT_EQ(line.Detail, "over \"temp\", 1250  C");
    EXPECT_EQ(Firing_Record_Line_Text(line), text);
    std::string bare = Header + text;
    std::erase(bare, '\r');  // copied by a tool that dropped the carriage returns: the same
    EXPECT_EQ(Firing_Record_Line_Text(Parse_Firing_Record(bare).Lines.at(0)), text);
    line.Detail = "a\r\nb";
    EXPECT_TRUE(Firing_Record_Line_Text(line).ends_with(",alarm raised,a  b\r\n"));
    EXPECT_EQ(record.Header.Kiln_Name, "Big, \"old\" kiln");
    EXPECT_EQ(record.Header.Tick_Length, 60);
    // A tick from half a second to an hour.
    EXPECT_EQ(Parse_Firing_Record("# tick length (s): 0.5\r\n").Header.Tick_Length, 0.5);
    EXPECT_EQ(Parse_Firing_Record("# tick length (s): 3600\r\n").Header.Tick_Length, 3600);
    EXPECT_EQ(record.Header.Plan, (Plan_Points{{0, 20}, {1, 120}}));

    // Ticks at their real times since the start or resume before them, across a change of
    // the clock's offset; before any start at their elapsed times.
    record = Parse_Firing_Record(
        Header +
        "2027-10-31T02:59:00+02:00,0.30,1,30,28,50,,\r\n"  // before any start
        "2027-10-31T02:59:30+02:00,0.50,1,30,28,50,start,\r\n"
        "2027-10-31T02:00:30+01:00,0.52,1,30,28,50,,\r\n"  // an hour later by the clock
        "2027-10-31T02:30:30+01:00,1.02,1,30,28,50,suspend,\r\n"
        "2027-10-31T04:00:00+01:00,2.00,1,30,28,50,resume,\r\n"
        "2027-10-31T04:06:00+01:00,2.10,1,30,28,50,,\r\n");
    ASSERT_TRUE(record.Problems.empty());
    const std::vector<double> times = Real_Elapsed_Times(record);  // in hours
    const std::vector<double> expected = {0.3, 0.5, 0.5 + 1.0 / 60, 0.5 + 31.0 / 60, 2, 2.1};
    ASSERT_EQ(times.size(), expected.size());
    for (std::size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], expected[i], 1e-9) << i;
}

std::string Line_Of(int minute, double measured, double output, const std::string& event = "",
                    const std::string& detail = "", const std::string& offset = "+01:00") {
    char clock[40];
    std::snprintf(clock, sizeof clock, "2027-03-28T%02d:%02d:00%s", 1 + minute / 60, minute % 60,
                  offset.c_str());
    return std::string(clock) + "," + std::to_string(minute) + ",1,0," + std::to_string(measured) +
           "," + std::to_string(output) + "," + event + "," + detail + "\r\n";
}

// A note typed by the operator reaches spreadsheets through the exports: none of it may be
// taken for a formula there, and the record reads back what was written.
TEST(Firing_Record_Format, TextThatASpreadsheetWouldRunIsWrittenAsTextAndReadBackWhole) {
    for (const std::string detail : {"=HYPERLINK(\"http://x\",\"y\")", "+1", "-1+1", "@SUM(A1)",
                                     "'=already", "'", "plain", "-"}) {
        Firing_Record_Line line;
        line.Event = "note";
        line.Detail = detail;
        const std::string text = Firing_Record_Line_Text(line);
        const std::vector<std::string> fields = *Csv_Line_Fields(text.substr(0, text.size() - 2));
        const std::string written = text.substr(text.find("note,") + 5);
        EXPECT_TRUE(detail == "plain" || written.starts_with("'") || written.starts_with("\"'"))
            << written;
        EXPECT_EQ(fields.back(), detail);
        EXPECT_EQ(Parse_Firing_Record(Firing_Record_Header_Text({}) + text).Lines.at(0).Detail,
                  detail);
    }
}

// The last ending event decides the outcome; an alarm cleared before the end does not
// count. Energy, time near the peak and the duration come from the known ticks.
TEST(Firing_Summary, TheLastEndingEventDecidesAndEnergyPeakAndDurationComeFromTheTicks) {
    const struct {
        std::vector<std::string> Events;  // event or "event:detail", one line each after ticks
        Firing_Outcome Outcome;
    } cases[] = {
        {{"suspend", "resume"}, Firing_Outcome::Unfinished},
        {{"profile finished", "soft off"}, Firing_Outcome::Finished},
        {{"soft off"}, Firing_Outcome::Soft_Off},
        {{"alarm raised:over", "soft off"}, Firing_Outcome::Alarm},
        {{"alarm raised:over", "alarm cleared:over", "soft off"}, Firing_Outcome::Soft_Off},
        {{"soft off", "start"}, Firing_Outcome::Unfinished}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Events));
        std::string text = Header + Line_Of(0, 20, 0, "start") + Line_Of(1, 30, 10);
        for (const std::string& event : c.Events) {
            std::size_t colon = event.find(':');
            text += Line_Of(2, 30, 0, event.substr(0, colon),
                            colon == std::string::npos ? "" : event.substr(colon + 1));
        }
        EXPECT_EQ(Summarise(Parse_Firing_Record(text), {}).Outcome, c.Outcome);
    }

    // Event lines count for no energy, and the summer-time change inside the firing does
    // not stretch its duration (the price and the peak are the firing list's).
    std::string text = Header + Line_Of(0, 20, 0, "start") + Line_Of(0, 20, 100) +
                       Line_Of(59, 900, 50) + Line_Of(59, 900, 100, "suspend") +
                       Line_Of(119, 1000, 25, "", "", "+02:00") +
                       Line_Of(130, 950, 25, "", "", "+02:00");
    Firing_Record record = Parse_Firing_Record(text);
    ASSERT_TRUE(record.Problems.empty());
    EXPECT_FALSE(Summarise(record, {}).Energy_kWh);
    Firing_Summary s = Summarise(record, {12.0, 0.25});
    // (100 + 50 + 25 + 25)% of 12 kW for one minute each = 2 x 12 / 60 kWh.
    EXPECT_DOUBLE_EQ(*s.Energy_kWh, 0.4);
    EXPECT_EQ(s.Seconds_Near_Peak, 120);  // 1000 and 950 are within 50 of the peak
    EXPECT_EQ(s.Duration_Seconds, 70 * 60);
}

// A line torn by a power cut: the next one starts after the last whole line, even in the
// record of a long firing (16 hours of ticks of 3 seconds).
TEST(Firing_Record_Writer, ATornEndIsCutBeforeTheNextLine) {
    Temp_Folder folder;
    Program_Paths paths(folder.Path());
    Firing_Record_Writer writer(paths, "Corvanel");
    Firing_Status status{.State = Firing_State::Running, .Log_File = "cone6.txt"};
    const std::string path = paths.Logfile("cone6.firing.csv");
    std::string ticks;
    for (int i = 0; i < 19200; ++i) ticks += Good;
    Write_Whole_File(path, Header + ticks + "2027-04-03T14:0");
    writer.Firing_Changed(status, Firing_Event::Tick, "");
    writer.Firing_Changed(status, Firing_Event::Suspend, "");
    Firing_Record record = Parse_Firing_Record(Read_Whole_File(path));
    EXPECT_TRUE(record.Problems.empty());
    ASSERT_EQ(record.Lines.size(), 19202u);
    EXPECT_EQ(record.Lines[19201].Event, "suspend");

    // Without a log nothing is written; an event alone does not start a record.
    status.Log_File = "";
    writer.Firing_Changed(status, Firing_Event::Tick, "");
    status.Log_File = "other.txt";
    writer.Firing_Changed(status, Firing_Event::Soft_Off, "");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(paths.Logfiles_Folder()), {}), 1);
}

// What a refusing disk gets is kept up to the bound, and written in order once it takes
// it; the operator hears once of the outage and once of its end, with the lines lost.
TEST(Held_Writes, KeepsUpToItsBoundWritesInOrderAndTellsOnceEachWay) {
    std::vector<std::string> told, written;
    bool refusing = true;
    Held_Writes held([&](const std::string& text) { told.push_back(text); }, 8);
    const Held_Writes::Writer disk = [&](const std::string& path, const std::string& text) {
        if (!refusing) written.push_back(path + ":" + text);
        return !refusing;
    };
    for (const char* text : {"a1", "a2", "a3", "a4", "a5"})
        held.Write(text[0] == 'a' && text[1] == '2' ? "b" : "a", text, disk);
    held.Retry();
    EXPECT_EQ(held.Kept_Bytes(), 8u);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_THAT(told[0], ::testing::StartsWith("The disk is full or cannot be written"));
    refusing = false;
    held.Retry();
    held.Write("a", "a6", disk);
    EXPECT_EQ(written, (std::vector<std::string>{"a:a1", "a:a3", "a:a4", "b:a2", "a:a6"}));
    EXPECT_FALSE(held.Holding());
    ASSERT_EQ(told.size(), 2u);
    EXPECT_THAT(told[1], ::testing::HasSubstr("but 1 of its lines could not be kept"));
}

// The plain log: whole records of left-aligned fields, a torn one overwritten at the
// record boundary, time zero when nothing is readable; read against its profile, tenths
// for a platinum sensor. A reset names a new log after the profile and the minute.
TEST(Plain_Log, IsWrittenInWholeRecordsAndReadBackAgainstItsProfile) {
    EXPECT_EQ(Log_Record("123456.789", -12345, 0), "123456.78-12340    \r\n");
    Temp_Folder folder;
    std::string log = folder.File("run.txt");
    ASSERT_TRUE(Append_Log_Record(log, Log_Record("0.00", 70, 68)));
    ASSERT_TRUE(Append_Log_Record(log, Log_Record("0.05", 72, 69)));
    EXPECT_EQ(Read_Whole_File(log), "0.00     70   68   \r\n0.05     72   69   \r\n");
    EXPECT_DOUBLE_EQ(Last_Logged_Elapsed_Time(log), 0.05);
    Write_Whole_File(log, "125.00   1000 998  \r\n126.0");  // power cut mid-record
    EXPECT_DOUBLE_EQ(Last_Logged_Elapsed_Time(log), 125.0);
    ASSERT_TRUE(Append_Log_Record(log, Log_Record("126.00", 1001, 999)));
    EXPECT_EQ(Read_Whole_File(log), "125.00   1000 998  \r\n126.00   1001 999  \r\n");

    Firing_Record_Header platinum;
    platinum.Sensor_Type = "PtJIS";
    Firing_Record record = Parse_Plain_Log(Read_Whole_File(log) + "broken\r\n127", platinum);
    ASSERT_EQ(record.Lines.size(), 2u);
    EXPECT_EQ(record.Lines[1].Elapsed, 126);
    EXPECT_EQ(record.Lines[1].Set_Value, 100.1);
    EXPECT_EQ(record.Lines[1].Measured, 99.9);
    EXPECT_EQ(Real_Elapsed_Times(record), (std::vector<double>{125, 126}));
    ASSERT_EQ(record.Problems.size(), 2u);
    EXPECT_EQ(record.Problems[0].Line_Number, 3u);
    EXPECT_EQ(record.Problems[1].What.English(), "is torn (no line end)");

    std::string missing = folder.File("new.txt");
    EXPECT_EQ(Last_Logged_Elapsed_Time(missing), 0);
    EXPECT_EQ(Read_Whole_File(missing), "");
    Write_Whole_File(log, "garbage!!garbage!!ab\r\n");
    EXPECT_EQ(Last_Logged_Elapsed_Time(log), 0);
    EXPECT_FALSE(Append_Log_Record(folder.File("no/such/folder/x.txt"), Log_Record("1", 1, 1)));
    Date_Time april{2011, 4, 3, 14, 5, 59};
    EXPECT_EQ(Reset_Log_Name("cone.6.txt", april), "cone.6_04_03_2011_14_05.txt");
    EXPECT_EQ(Reset_Log_Name("bisque", april), "bisque_04_03_2011_14_05.txt");
}

// A mail server that answers only when the test lets it.
struct Hanging_Server {
    std::mutex Lock;
    std::condition_variable Changed;
    bool Open = false;
    std::vector<std::string> Delivered;

    void Let_Go() {
        std::lock_guard<std::mutex> lock(Lock);
        Open = true;
        Changed.notify_all();
    }
    bool Delivered_Count(std::size_t count) {
        std::unique_lock<std::mutex> lock(Lock);
        return Changed.wait_for(lock, std::chrono::seconds(60),
                                [&] { return Delivered.size() >= count; });
    }
};

// The outbox owns its sender; the test keeps the server to look at it afterwards.
struct To_Server : Mail_Sender {
    explicit To_Server(std::shared_ptr<Hanging_Server> server) : Server(std::move(server)) {}
    Mail_Result Send(const Mail_Message& message) override {
        std::unique_lock<std::mutex> lock(Server->Lock);
        Server->Changed.wait(lock, [this] { return Server->Open; });
        Server->Delivered.push_back(message.Subject);
        Server->Changed.notify_all();
        // Failed or not, the outbox goes on.
        return Mail_Result::Failed({Operator_Text::Value("refused " + message.Subject)});
    }
    std::shared_ptr<Hanging_Server> Server;
};

// What the outbox posts to its owner's thread: run when the test says.
struct Posted {
    std::mutex Lock;
    std::vector<std::function<void()>> Waiting;
    Mail_Outbox::Poster Poster() {
        return [this](std::function<void()> told) {
            std::lock_guard<std::mutex> lock(Lock);
            Waiting.push_back(std::move(told));
        };
    }
    void Run() {
        std::lock_guard<std::mutex> lock(Lock);
        for (auto& told : Waiting) told();
        Waiting.clear();
    }
};

// Closing the program while the server hangs: the outbox lets go after a few seconds,
// and what it queued still goes out once the server answers. The fate of a message that
// asks for it comes back through the owner's thread, and no more once the outbox is gone.
TEST(Mail_Outbox, QueuesWhileTheServerHangsKeepsTheNewestAndClosingDoesNotWaitForIt) {
    auto server = std::make_shared<Hanging_Server>();
    Posted posted;
    std::vector<std::string> told;
    auto tell = [&told](const Mail_Result& result) { told.push_back(result.Why.English()); };
    Mail_Outbox outbox(std::make_unique<To_Server>(server), 2, posted.Poster());
    // Each returns at once although the server holds the first.
    EXPECT_EQ(outbox.Send({"potter@studio", "first", "", tell}).Is, Mail_Result::State::Queued);
    for (int i = 0; i < 6000 && outbox.Waiting() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(outbox.Waiting(), 0u) << "the first is with the server";
    for (const char* subject : {"second", "third", "fourth", "fifth"})
        outbox.Send({"potter@studio", subject, ""});
    EXPECT_EQ(outbox.Waiting(), 2u);
    EXPECT_EQ(outbox.Dropped(), 2u);
    server->Let_Go();
    ASSERT_TRUE(server->Delivered_Count(3));
    {
        std::lock_guard<std::mutex> lock(server->Lock);
        EXPECT_EQ(server->Delivered, (std::vector<std::string>{"first", "fourth", "fifth"}));
    }
    EXPECT_TRUE(told.empty());  // only on the owner's thread
    posted.Run();
    EXPECT_EQ(told, std::vector<std::string>{"refused first"});

    auto hung = std::make_shared<Hanging_Server>();
    {
        Mail_Outbox closing(std::make_unique<To_Server>(hung), 100, posted.Poster());
        closing.Send({"potter@studio", "alarm", "", tell});
        closing.Send({"potter@studio", "alarm again", "", tell});
    }
    hung->Let_Go();
    EXPECT_TRUE(hung->Delivered_Count(2));
    posted.Run();
    EXPECT_EQ(told.size(), 1u);
}

// The alert timer arms when the kiln strays beyond the segment's limit (a blank limit
// stands for 3000) and mails the list every fifteenth of its ticks.
TEST(Run_Alerts, ArmBeyondTheLimitAndMailEveryFifteenTicks) {
    Recording_Mail mail;
    Run_Alerts alerts(mail);
    alerts.Arm(1000, 950, 50);  // exactly the limit: no alert
    EXPECT_FALSE(alerts.Timer().Enabled);
    alerts.Arm(1000, 940, 50);
    EXPECT_TRUE(alerts.Timer().Enabled);
    const std::string list = "potter@studio.example";
    for (int tick = 0; tick < 225; ++tick) alerts.Timer_Tick(list, 1000, 940);  // to count 225
    std::vector<int> mail_ticks;
    for (int tick = 0; tick < 60; ++tick) {
        std::size_t before = mail.Sent.size();
        alerts.Timer_Tick(list, 1000, 940);
        if (mail.Sent.size() > before) mail_ticks.push_back(tick);
    }
    // Counts 225, 240, 255, then (after the wrap) 15, 30: fifteen ticks apart throughout.
    EXPECT_EQ(mail_ticks, (std::vector<int>{0, 15, 30, 45}));
    EXPECT_EQ(mail.Sent.at(0).Recipients + "|" + mail.Sent[0].Body,
              "potter@studio.example|\r\nDesired Temp=1000\r\nMeasured Temp=940");
    alerts.Disarm();
    alerts.Arm(2999, 0, No_Error_Limit);
    EXPECT_FALSE(alerts.Timer().Enabled);
    alerts.Arm(3001, 0, No_Error_Limit);
    EXPECT_TRUE(alerts.Timer().Enabled);
}

// No server, no address, an unreachable or refusing server is a failed send that says
// why. The mail server's address holds the password: only mail goes there, the password
// only over TLS, and the file stays the owner's.
TEST(Smtp_Mail, OnlyMailIsSentAndAPasswordOnlyOverTls) {
    using ::testing::HasSubstr;
    Temp_Folder program, sink_folder;
    Program_Paths paths(program.Path());
    Smtp_Sink sink(sink_folder.Path());
    ASSERT_FALSE(sink.Port().empty());
    Smtp_Mail_Sender sender(paths);
    const std::string server = paths.Setup_File("MailServer.txt");
    const std::string victim = (program.Path() / "victim.txt").string();
    Write_Whole_File(victim, "kept\n");
    const std::string potter = "potter@studio.example";
    EXPECT_EQ(sender.Send(Compose_Alert(potter, 1, 2)).Why.English(),
              "no mail server is set up\r\nSet it up in Email -> Mail Settings");
    struct Case {
        std::string Address, To, Why;  // "" sent
    };
    const std::string sink_address = "smtp://127.0.0.1:" + sink.Port();
    for (const Case& c :
         {Case{"file://" + victim, potter, "the mail server is not set up right"},
          Case{"gopher://127.0.0.1:1/", potter, "the mail server is not set up right"},
          Case{"smtp://127.0.0.1:1", potter,
               "the mail server 127.0.0.1 could not be reached on port 1"},
          Case{"smtp://potter:secret@127.0.0.1:" + sink.Port(), potter,
               "the mail server offers no encrypted connection"},
          Case{sink_address, "", "there is no address to send it to"},
          Case{sink_address, "nobody@studio.example",
               "the mail server refused the mail: No such mailbox here"},
          Case{sink_address, potter, ""}}) {
        SCOPED_TRACE(c.Address + " to " + c.To);
        Write_Whole_File(server, c.Address + "\r\n");
        std::filesystem::permissions(server, std::filesystem::perms::others_read,
                                     std::filesystem::perm_options::add);
        const Mail_Result result = sender.Send(Compose_Alert(c.To, 1, 2));
        EXPECT_EQ(result.Is == Mail_Result::State::Sent, c.Why.empty());
        EXPECT_EQ(result.Why.What.English(), c.Why);
        EXPECT_EQ(std::filesystem::status(server).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
    EXPECT_EQ(Read_Whole_File(victim), "kept\n");
    EXPECT_FALSE(std::filesystem::exists(sink_folder.Path() / "mail-2.txt"));
    EXPECT_THAT(sink.Message(1), HasSubstr("Desired Temp=1"));
}

// The mail dialog's fields are a view over the server's address: a folder set up by hand
// reads as it always did, and what the dialog saves is an address the sender takes, the
// password encoded, and never a password asked to go unencrypted.
TEST(Mail_Setup, TheDialogsFieldsAreAViewOverTheServersAddress) {
    Temp_Folder program;
    Program_Paths paths(program.Path());
    const auto shown = [](const Mail_Setup& setup) {
        return setup.Server + " " + std::to_string(setup.Port) + " " + setup.Security + " " +
               setup.User + " " + setup.Password + " " + setup.Sender;
    };
    const std::pair<std::string, std::string> by_hand[] = {
        {"smtp://potter:se%40cret@mail.studio.example:2525",
         "mail.studio.example 2525 starttls potter se@cret kiln@studio.example"},
        {"smtps://mail.studio.example", "mail.studio.example 465 tls   kiln@studio.example"},
        {"smtp://10.0.0.5", "10.0.0.5 25 none   kiln@studio.example"},
        {"", " 587 none   kiln@studio.example"},
        {"file:///etc/passwd", " 587 none   kiln@studio.example"}};
    Write_Whole_File(paths.Setup_File("MailFrom.txt"), "kiln@studio.example\r\n");
    for (const auto& [address, fields] : by_hand) {
        SCOPED_TRACE(address);
        Write_Whole_File(paths.Setup_File("MailServer.txt"), address + "\r\n");
        Settings_Store store(paths);
        std::vector<Problem> problems;
        EXPECT_EQ(shown(Read_Mail_Setup(store, problems)), fields);
        EXPECT_EQ(problems.size(), address.starts_with("file") ? 1u : 0u);
    }

    Settings_Store store(paths);
    Settings_Form form = Mail_Setup_Form(store);
    form.Load();
    const auto type = [&form](std::vector<std::string> texts) {
        for (std::size_t i = 0; i < texts.size(); ++i) form.Set_Text(form.Fields()[i], texts[i]);
    };
    type({"smtp.example.com", "587", "none", "kiln@studio", "p@ss:word", "kiln@studio.example"});
    EXPECT_FALSE(form.OK());
    EXPECT_EQ(form.Message->English(),
              "A password is sent to the mail server only encrypted\r\nChoose STARTTLS or TLS, "
              "as the mail provider says");
    EXPECT_EQ(form.Bad_Field, 2u);
    type({"smtp.example.com", "0"});
    EXPECT_FALSE(form.OK());
    EXPECT_EQ(form.Bad_Field, 1u);
    EXPECT_EQ(Read_Whole_File(paths.Setup_File("MailServer.txt")), "file:///etc/passwd\r\n");
    type({"smtp.example.com", "587", "starttls"});
    ASSERT_TRUE(form.OK()) << form.Message->English();
    EXPECT_EQ(Read_Whole_File(paths.Setup_File("MailServer.txt")),
              "smtp://kiln%40studio:p%40ss%3aword@smtp.example.com:587\r\n");
    EXPECT_EQ(Read_Whole_File(paths.Setup_File("MailSecurity.txt")), "starttls\r\n");
    form.Load();
    EXPECT_EQ(form.Fields()[4].Text, "p@ss:word");
    EXPECT_EQ(form.Fields()[2].Text, "starttls");
}

}  // namespace
}  // namespace corvanel::testing
