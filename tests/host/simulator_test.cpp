// The simulated host behaves as the add-ins rely on the real one to behave.
#include "fusionsim/Simulator.h"

#include <gtest/gtest.h>

#include <vector>

#include <Core/CoreAll.h>
#include "temp_folder.h"

using namespace adsk::core;

namespace {

// Exercises the simulated host directly through the adsk::core interfaces that add-ins call, with
// no add-in loaded. Host resets the simulator before each test and holds the application and its
// user interface. Its button helper adds a button definition whose id also names its resources
// folder. The handler classes record what the host delivers: the order of command created and
// execute events, online reports, a thrown exception, or the objects handed over. Each test then
// checks one behaviour, from reference counts and casts to faults, preferences and palettes.
class Host : public ::testing::Test {
 protected:
  void SetUp() override {
    fusionsim::setProfile("");
    fusionsim::reset();
    app = Application::get();
    ASSERT_TRUE(app);
    ui = app->userInterface();
    ASSERT_TRUE(ui);
  }
  std::string lastError() const {
    std::string d;
    // The host keeps a description of its last failure, and the lookups and refusals below are
    // checked through it.
    app->getLastError(&d);
    return d;
  }
  Ptr<CommandDefinition> button(const std::string& id) {
    // Returns an empty Ptr when the host refuses, for example for an id that already exists.
    return ui->commandDefinitions()->addButtonDefinition(id, "Name " + id, "tip", "resources/" + id);
  }
  Ptr<Application> app;
  Ptr<UserInterface> ui;
};

// Records the order in which the host calls the handlers.
std::vector<std::string> calls;

class Execute : public CommandEventHandler {
 public:
  void notify(const Ptr<CommandEventArgs>& args) override {
    calls.push_back("execute " + args->command()->parentCommandDefinition()->id());
  }
} executeHandler;

class Created : public CommandCreatedEventHandler {
 public:
  void notify(const Ptr<CommandCreatedEventArgs>& args) override {
    Ptr<Command> c = args->command();
    calls.push_back("created " + c->parentCommandDefinition()->id());
    // Each created command gets the execute handler, so every press adds a "created" entry and
    // then an "execute" entry.
    c->execute()->add(&executeHandler);
  }
} createdHandler;

class Throwing : public ApplicationEventHandler {
 public:
  // Throws on every event, so the host's reporting of the escape and its delivery to later
  // handlers can be checked.
  void notify(const Ptr<ApplicationEventArgs>&) override { throw std::runtime_error("boom"); }
};

class Online : public ApplicationEventHandler {
 public:
  std::vector<bool> offline;
  // Records isOffLine, the inverse of the reported online state: reportOnline(true) adds false.
  void notify(const Ptr<ApplicationEventArgs>& args) override { offline.push_back(args->isOffLine()); }
};

// Keeps what a command-created event brought: its arguments and the command.
class Keeping : public CommandCreatedEventHandler {
 public:
  Ptr<Base> args, command;
  void notify(const Ptr<CommandCreatedEventArgs>& a) override {
    args = a;
    command = a->command();
  }
};

// The interfaces an object answers for, asked through Ptr's cast as an add-in asks.
template <class... Interface>
std::vector<std::string> answersOf(const Ptr<Base>& object) {
  std::vector<std::string> out;
  ((Ptr<Interface>(object) ? out.push_back(Interface::classType()) : void()), ...);
  return out;
}
// Fixes the interfaces asked about, and their order, for every case of the type test.
const auto answers = answersOf<Base, Application, Event, EventArgs, ApplicationEvent, CommandCreatedEvent,
                               CommandCreatedEventArgs, Command, ToolbarControl, CommandControl, CommandDefinition>;

}  // namespace

TEST_F(Host, RefusesADuplicateDefinitionAndSaysWhy) {
  ASSERT_TRUE(button("a"));
  EXPECT_FALSE(button("a"));
  EXPECT_NE(lastError().find("\"a\" already exists"), std::string::npos) << lastError();
  EXPECT_EQ(ui->commandDefinitions()->itemById("a")->name(), "Name a");
}

TEST_F(Host, MissingItemsAreEmptyAndSetTheLastError) {
  EXPECT_FALSE(ui->toolbars()->itemById("NoSuchToolbar"));
  EXPECT_NE(lastError().find("NoSuchToolbar"), std::string::npos);
  EXPECT_FALSE(ui->allToolbarPanels()->itemById("NoSuchPanel"));
  EXPECT_NE(lastError().find("NoSuchPanel"), std::string::npos);
  EXPECT_FALSE(ui->commandDefinitions()->itemById("nothing"));
  EXPECT_NE(lastError().find("nothing"), std::string::npos);
}

TEST_F(Host, EmptyReferencesThrow) {
  Ptr<Toolbar> none = ui->toolbars()->itemById("NoSuchToolbar");
  EXPECT_THROW(none->controls(), std::exception);
  EXPECT_THROW(none->id(), std::exception);
}

TEST_F(Host, AddCommandHonoursPositionAndBeforeFlag) {
  Ptr<ToolbarControls> qat = ui->toolbars()->itemById("QATRight")->controls();
  ASSERT_TRUE(qat->addCommand(button("atEnd"), "", true));
  // "before" goes just before UserDisplayNameCommand, and "after" goes right after
  // HelpGroupCommand because its flag is false. An unknown position falls back to the end, after
  // "atEnd".
  ASSERT_TRUE(qat->addCommand(button("before"), "UserDisplayNameCommand", true));
  ASSERT_TRUE(qat->addCommand(button("after"), "HelpGroupCommand", false));
  ASSERT_TRUE(qat->addCommand(button("unknownPosition"), "NoSuchControl", true));
  EXPECT_EQ(fusionsim::controlIds("QATRight"),
            (std::vector<std::string>{"NotificationCenterCommand", "HelpGroupCommand", "after", "before",
                                      "UserDisplayNameCommand", "atEnd", "unknownPosition"}));
  // A second control for the same definition is refused.
  EXPECT_FALSE(qat->addCommand(ui->commandDefinitions()->itemById("atEnd"))) << "one control per command";
}

TEST_F(Host, ControlsFoundByIdAreCommandControlsOnlyForCommands) {
  Ptr<ToolbarControls> qat = ui->toolbars()->itemById("QATRight")->controls();
  qat->addCommand(button("mine"));
  Ptr<CommandControl> mine = qat->itemById("mine");
  ASSERT_TRUE(mine);
  EXPECT_EQ(mine->commandDefinition()->id(), "mine");
  Ptr<ToolbarControl> hostOwn = qat->itemById("HelpGroupCommand");
  EXPECT_TRUE(hostOwn);
  // The cast to CommandControl fails for a host control that has no command definition behind it.
  Ptr<CommandControl> asCommand = qat->itemById("HelpGroupCommand");
  EXPECT_FALSE(asCommand);
}

TEST_F(Host, ReferencesAreCountedAsTheHostCountsThem) {
  Ptr<CommandDefinition> d = button("counted");
  // Counts are compared to this starting value, so whatever the host itself holds does not matter.
  const int held = d->refcount();
  {
    Ptr<CommandDefinition> copy = d;
    EXPECT_EQ(d->refcount(), held + 1);
  }
  EXPECT_EQ(d->refcount(), held);
  Ptr<Base> asBase = d;
  EXPECT_EQ(d->refcount(), held + 1) << "a cast holds a reference of its own";
  Ptr<CommandDefinition> back = asBase;
  EXPECT_TRUE(back == d);
  EXPECT_FALSE(Ptr<Palette>(asBase)) << "not a palette";
  Ptr<CommandDefinition> other;
  other.reset(d.get());
  // reset took one reference, and back and asBase hold one each: held + 3.
  EXPECT_EQ(d->refcount(), held + 3) << "reset adds a reference by default";
  other = nullptr;
  back = nullptr;
  asBase = nullptr;
  EXPECT_EQ(d->refcount(), held);
}

TEST_F(Host, ObjectsNameTheirTypeAndAnswerForTheInterfacesItDerivesFrom) {
  Keeping keeping;
  Ptr<CommandDefinition> d = button("typed");
  d->commandCreated()->add(&keeping);
  Ptr<ToolbarControls> qat = ui->toolbars()->itemById("QATRight")->controls();
  qat->addCommand(d);
  // The press fires commandCreated, so keeping receives the arguments and the command checked
  // below.
  ASSERT_TRUE(fusionsim::press("typed"));
  struct Case {
    Ptr<Base> object;
    const char* type;
    std::vector<std::string> answers;
  };
  const Case cases[] = {
      {app, "adsk::core::Application", {"adsk::core::Base", "adsk::core::Application"}},
      {app->onlineStatusChanged(),
       "adsk::core::ApplicationEvent",
       {"adsk::core::Base", "adsk::core::Event", "adsk::core::ApplicationEvent"}},
      {d->commandCreated(),
       "adsk::core::CommandCreatedEvent",
       {"adsk::core::Base", "adsk::core::Event", "adsk::core::CommandCreatedEvent"}},
      {keeping.args,
       "adsk::core::CommandCreatedEventArgs",
       {"adsk::core::Base", "adsk::core::EventArgs", "adsk::core::CommandCreatedEventArgs"}},
      {keeping.command, "adsk::core::Command", {"adsk::core::Base", "adsk::core::Command"}},
      {qat->itemById("typed"),
       "adsk::core::CommandControl",
       {"adsk::core::Base", "adsk::core::ToolbarControl", "adsk::core::CommandControl"}},
      {qat->itemById("HelpGroupCommand"),
       "adsk::core::ToolbarControl",
       {"adsk::core::Base", "adsk::core::ToolbarControl"}},
      {d, "adsk::core::CommandDefinition", {"adsk::core::Base", "adsk::core::CommandDefinition"}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(c.object) << c.type;
    // objectType names the most derived type, while answers lists every interface asked about that
    // the object casts to.
    EXPECT_STREQ(c.object->objectType(), c.type);
    EXPECT_EQ(answers(c.object), c.answers) << c.type;
  }
}

TEST_F(Host, TheLiveCountFollowsTheObjectsAndTheirLastReference) {
  const size_t before = Base::instances();
  Ptr<CommandDefinition> d = button("counted");
  EXPECT_GT(Base::instances(), before);
  // deleteMe succeeds, yet the object stays counted while d still refers to it.
  EXPECT_TRUE(d->deleteMe());
  EXPECT_GT(Base::instances(), before) << "a reference keeps a deleted object alive";
  d = nullptr;
  EXPECT_EQ(Base::instances(), before);
}

TEST_F(Host, DeletingRemovesAndLeavesHeldReferencesInvalid) {
  Ptr<ToolbarControls> panel = ui->allToolbarPanels()->itemById("SolidScriptsAddinsPanel")->controls();
  Ptr<CommandDefinition> d = button("x");
  Ptr<CommandControl> c = panel->addCommand(d);
  // After the control is deleted, only the panel's own AddinManagerCommand remains.
  EXPECT_TRUE(c->deleteMe());
  EXPECT_EQ(fusionsim::controlIds("SolidScriptsAddinsPanel"), std::vector<std::string>{"AddinManagerCommand"});
  EXPECT_TRUE(d->deleteMe());
  EXPECT_FALSE(ui->commandDefinitions()->itemById("x"));
  EXPECT_FALSE(d->isValid());
  EXPECT_FALSE(d->deleteMe()) << "deleted once";
  EXPECT_TRUE(button("x")) << "the id is free again";
}

TEST_F(Host, EveryPressCreatesACommandThenExecutesIt) {
  calls.clear();
  Ptr<CommandDefinition> d = button("cmd");
  d->commandCreated()->add(&createdHandler);
  // A definition with no control anywhere cannot be pressed.
  EXPECT_FALSE(fusionsim::press("cmd")) << "no button to press yet";
  ui->toolbars()->itemById("QATRight")->controls()->addCommand(d);
  ASSERT_TRUE(fusionsim::press("cmd"));
  ASSERT_TRUE(fusionsim::press("cmd"));
  EXPECT_EQ(calls, (std::vector<std::string>{"created cmd", "execute cmd", "created cmd", "execute cmd"}));
}

TEST_F(Host, OnlineReportsReachHandlersAndEscapedExceptionsAreReported) {
  Throwing throwing;
  Online online;
  Ptr<ApplicationEvent> e = app->onlineStatusChanged();
  e->add(&throwing);
  e->add(&online);
  fusionsim::reportOnline(true);
  fusionsim::reportOnline(false);
  // The throwing handler was added first, yet the online handler still gets both reports, and each
  // of the two throws is counted.
  EXPECT_EQ(online.offline, (std::vector<bool>{false, true})) << "the other handlers still get the event";
  EXPECT_EQ(fusionsim::escapedExceptionCount(), 2);
  EXPECT_TRUE(app->isOffLine());
}

TEST_F(Host, ADestroyedHandlerIsForgotten) {
  {
    Online gone;
    app->onlineStatusChanged()->add(&gone);
    EXPECT_EQ(fusionsim::handlerCount("onlineStatusChanged"), 1);
  }
  EXPECT_EQ(fusionsim::handlerCount("onlineStatusChanged"), 0);
  fusionsim::reportOnline(true);  // would call a dead object otherwise
}

TEST_F(Host, MessageBoxesAreRecordedAndAnsweredFromTheQueue) {
  // With nothing queued, a notice answers OK and a yes-no question answers No. A queued answer is
  // used by the next box.
  EXPECT_EQ(ui->messageBox("Notice"), DialogOK);
  EXPECT_EQ(ui->messageBox("Question?", "Title", YesNoButtonType, QuestionIconType), DialogNo);
  fusionsim::queueAnswer(DialogYes);
  EXPECT_EQ(ui->messageBox("Again?", "Title", YesNoButtonType, QuestionIconType), DialogYes);
  auto effects = fusionsim::effects();
  ASSERT_EQ(effects.size(), 3u);
  // The effect records the title, the text, the button and icon types as numbers, and the answer
  // given.
  EXPECT_EQ(effects[1], "message box: title \"Title\" text \"Question?\" buttons 3 icon 1 -> No");
}

TEST_F(Host, FaultsRefuseTheNamedOperationOnly) {
  fusionsim::fail("CommandDefinitions.addButtonDefinition", "refused");
  EXPECT_FALSE(button("refused"));
  // The refused call leaves its message in the last error.
  EXPECT_NE(lastError().find("refused"), std::string::npos);
  EXPECT_TRUE(button("accepted"));
  fusionsim::fail("Application.userInterface");
  EXPECT_FALSE(app->userInterface());
  fusionsim::fail("Application.get");
  // Faults on Application.userInterface and Application.get make those calls return empty
  // references.
  EXPECT_FALSE(Application::get());
}

TEST_F(Host, LanguagePreferencePersistsInTheProfile) {
  TempFolder profile;
  fusionsim::setProfile(profile.path());
  fusionsim::reset();
  Ptr<GeneralPreferences> general = Application::get()->preferences()->generalPreferences();
  // A fresh profile starts in English. The choice is written to the profile and read back after
  // the reset.
  EXPECT_EQ(general->userLanguage(), EnglishLanguage);
  general->userLanguage(CzechLanguage);
  fusionsim::reset();  // the host starts again
  EXPECT_EQ(Application::get()->preferences()->generalPreferences()->userLanguage(), CzechLanguage);
  // The profile is cleared so later tests do not run with this test's folder.
  fusionsim::setProfile("");
}

TEST_F(Host, PalettesShowTheirPageAndDeliverMessages) {
  class Html : public HTMLEventHandler {
   public:
    std::string got;
    void notify(const Ptr<HTMLEventArgs>& args) override { got = args->action() + "|" + args->data(); }
  } html;
  Ptr<Palette> p =
      ui->palettes()->add("pal", "Title", "https://example.invalid/page", true, true, true, 300, 400, true);
  ASSERT_TRUE(p);
  // A second palette with the same id is refused.
  EXPECT_FALSE(ui->palettes()->add("pal", "Again", "", true, true, true, 1, 1, true));
  p->incomingFromHTML()->add(&html);
  // sendHtml delivers an action and its data to the palette's incomingFromHTML handlers, joined
  // here as "action|data".
  ASSERT_TRUE(fusionsim::sendHtml("pal", "open", "\"https://x.invalid\""));
  EXPECT_EQ(html.got, "open|\"https://x.invalid\"");
  EXPECT_TRUE(p->deleteMe());
  EXPECT_FALSE(ui->palettes()->itemById("pal"));
}

TEST_F(Host, TextCommandsAnswerWhatTheHostIsGiven) {
  // A text command answers an empty string until a result has been set for it.
  EXPECT_EQ(app->executeTextCommand("Debug.EntitlementString"), "");
  fusionsim::setTextCommandResult("Debug.EntitlementString", "abc");
  EXPECT_EQ(app->executeTextCommand("Debug.EntitlementString"), "abc");
}
