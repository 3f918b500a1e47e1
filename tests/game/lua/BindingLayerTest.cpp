/*
 * Exercises the binding layer with a small set of toy classes, without the game. SetUp points
 * g_world at the fixture's own objects, opens a Lua state and registers the toys; the tests then
 * run short Lua chunks and check the result, the error text or the C++ objects behind them. Run
 * returns the error message and Eval a number, so a refused call is seen as text while counters in
 * ToyWorld and ToyBase show whether its operation ran. The bound free functions reach their
 * objects through g_world, which must therefore be set before a chunk calls them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <lua.hpp>

#include "lua/bind/ClassBuilder.h"
#include "lua/bind/Namespace.h"

namespace {

// A toy hierarchy shaped like the game's: a base with virtual operations, a derived class
// that hides one member, an unrelated class, a value class and a type left unregistered.
struct ToyBase
{
    virtual ~ToyBase() = default;
    virtual int Kind() const { return 1; }
    // Not virtual, so the type through which the object was handed out decides whether a script
    // gets 10 or the derived 20.
    int Shared() const { return 10; }
    // The non-const operation that read-only views must refuse; Hits shows whether a refused call
    // ran after all.
    void Bump() { ++Hits; }
    int Hits = 0;
    // Registered under two names: read-only as Speed and writable as Shared, the second clashing
    // on purpose with the method Shared.
    float Speed = 1.5f;
};

struct ToyDerived : ToyBase
{
    int Kind() const override { return 2; }
    int Shared() const { return 20; }
    int Depth = 7;
};

// Has no relation to ToyBase, which makes it the wrong-type argument in the error tests.
struct ToyOther
{
    int Tag = 3;
};

struct ToyValue
{
    // Number of living ToyValue objects. Both constructors raise it and the destructor lowers it;
    // as the declared copy constructor rules out an implicit move, moved values are counted too.
    static inline int Alive = 0;
    ToyValue(float x, float y) : X(x), Y(y) { ++Alive; }
    ToyValue(const ToyValue& other) : X(other.X), Y(other.Y) { ++Alive; }
    // Leaves Alive unchanged, since assignment neither creates nor destroys an object.
    ToyValue& operator=(const ToyValue&) = default;
    ~ToyValue() { --Alive; }
    ToyValue operator+(const ToyValue& other) const { return ToyValue(X + other.X, Y + other.Y); }
    float Length() const { return std::sqrt(X * X + Y * Y); }
    static ToyValue Unit() { return ToyValue(1.0f, 0.0f); }
    float X;
    float Y;
};

struct ToyOpaque
{
    int Secret = 5;
};

// The objects the toy "game" owns and hands out.
struct ToyWorld
{
    ToyDerived Derived;
    ToyOther Other;
    ToyOpaque Opaque;
    ToyValue Position{3.0f, 4.0f};
    int OpaqueCalls = 0;
    int LongTextCalls = 0;
};

// The bound functions are plain functions with no context argument, so they find the current
// test's world here. It is null outside a test.
ToyWorld* g_world = nullptr;

// Returns the same object as GetDerived and GetView, only under another static type, so differing
// results come from the binding and not from the object.
ToyBase* GetBase() { return &g_world->Derived; }
ToyDerived* GetDerived() { return &g_world->Derived; }
// The const in the return type is what gives scripts a read-only view.
const ToyDerived* GetView() { return &g_world->Derived; }
ToyOther* GetOther() { return &g_world->Other; }
ToyOpaque* GetOpaque() { return &g_world->Opaque; }
ToyBase* GetNothing() { return nullptr; }
const ToyValue& GetPosition() { return g_world->Position; }
void SetPosition(const ToyValue& value) { g_world->Position = value; }
void UseOpaque(ToyOpaque*) { ++g_world->OpaqueCalls; }
// Returns the running total and not the number of bumps made: with Hits at 2, a call with times 3
// returns 5.
int BumpBy(ToyBase* base, int times)
{
    for (int i = 0; i < times; ++i)
        base->Bump();
    return base->Hits;
}
// Takes its argument by value and TakeReference takes a reference; neither can stand for a null,
// so both must refuse nil.
float TakeValue(ToyValue value) { return value.X; }
int TakeReference(ToyBase& base) { return base.Kind(); }
// A bound operation with an argument that owns heap memory, for the unwinding test.
int TakeLongText(const std::string& text, int count)
{
    ++g_world->LongTextCalls;
    return static_cast<int>(text.size()) + count;
}
// Getter behind the Position property. It ignores the object passed in and returns the world's
// position by value, so a script that changes the result leaves the world untouched.
ToyValue ReadPosition(const ToyDerived*) { return g_world->Position; }

class BindingLayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_world = &m_world;
        L = luaL_newstate();
        luaL_openlibs(L);
        Register();
    }
    void TearDown() override
    {
        // OwnedValuesAreDestroyedExactlyOnce closes the state itself and sets L to null, which
        // this check respects to avoid closing twice.
        if (L != nullptr)
            lua_close(L);
        g_world = nullptr;
    }

    // The flag after a data member's name says whether scripts may write it. Changing names or
    // flags here breaks tests that match them in error texts.
    void Register()
    {
        LuaBind::Namespace global = LuaBind::Namespace::Global(L);
        global.BeginClass<ToyBase>("ToyBase")
            .AddFunction<&ToyBase::Kind>("Kind")
            .AddFunction<&ToyBase::Shared>("Shared")
            .AddFunction<&ToyBase::Bump>("Bump")
            .AddData<&ToyBase::Hits>("Hits", true)
            .AddData<&ToyBase::Speed>("Speed", false)
            .AddData<&ToyBase::Speed>("Shared", true);
        // Kind is left to the base registration, which is why a bad receiver for it is reported as
        // ToyBase expected, while Shared reports ToyDerived.
        global.DeriveClass<ToyDerived, ToyBase>("ToyDerived")
            .AddFunction<&ToyDerived::Shared>("Shared")
            .AddData<&ToyDerived::Depth>("Depth", true)
            .AddProperty<&ReadPosition>("Position");
        global.BeginClass<ToyOther>("ToyOther").AddData<&ToyOther::Tag>("Tag", true);
        global.BeginClass<ToyValue>("ToyValue")
            .AddConstructor<float, float>()
            .AddData<&ToyValue::X>("X", true)
            .AddData<&ToyValue::Y>("Y", true)
            .AddFunction<&ToyValue::Length>("Length")
            .AddFunction<&ToyValue::operator+>("__add")
            .AddStaticFunction<&ToyValue::Unit>("Unit");
        global.AddFunction<&GetBase>("GetBase")
            .AddFunction<&GetDerived>("GetDerived")
            .AddFunction<&GetView>("GetView")
            .AddFunction<&GetOther>("GetOther")
            .AddFunction<&GetOpaque>("GetOpaque")
            .AddFunction<&GetNothing>("GetNothing")
            .AddFunction<&GetPosition>("GetPosition")
            .AddFunction<&SetPosition>("SetPosition")
            .AddFunction<&UseOpaque>("UseOpaque")
            .AddFunction<&BumpBy>("BumpBy")
            .AddFunction<&TakeValue>("TakeValue")
            .AddFunction<&TakeReference>("TakeReference")
            .AddFunction<&TakeLongText>("TakeLongText");
        // A nested table, used to check that scripts cannot add a variable to a namespace.
        LuaBind::Namespace toys = global.Begin("Toys");
        toys.AddFunction<&GetOther>("Other");
    }

    // Empty when the chunk ran, else Lua's error message.
    std::string Run(const std::string& chunk)
    {
        std::string message;
        // Covers both loading and running, so a syntax error in a chunk is returned as a message
        // too.
        if (luaL_dostring(L, chunk.c_str()) != LUA_OK)
        {
            message = lua_tostring(L, -1);
            lua_pop(L, 1);
        }
        return message;
    }

    // The chunk's single result as a number.
    double Eval(const std::string& expression)
    {
        // Going through a global lets callers pass a bare expression. lua_tonumber gives 0 for a
        // boolean, hence the "and 1 or 0" in conditions. If the chunk fails, result keeps its
        // earlier value and the expectation below reports the error.
        const std::string failure = Run("result = " + expression);
        EXPECT_EQ(failure, "") << expression;
        lua_getglobal(L, "result");
        const double value = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return value;
    }

    // Built anew for each test, so Hits and the call counters start at 0 and Position at (3, 4).
    ToyWorld m_world;
    lua_State* L = nullptr;
};

TEST_F(BindingLayerTest, LookupFindsMethodsBeforePropertiesAndDerivedMembersBeforeBase)
{
    EXPECT_EQ(Eval("GetBase():Kind()"), 2) << "the virtual operation runs the object's own override";
    EXPECT_EQ(Eval("GetBase():Shared()"), 10);
    EXPECT_EQ(Eval("GetDerived():Shared()"), 20) << "a derived registration hides the base one";
    EXPECT_EQ(Eval("type(GetDerived().Shared) == 'function' and 1 or 0"), 1)
        << "a method is found before a property of the same name";
    EXPECT_EQ(Eval("GetDerived().Speed"), 1.5) << "base properties are reached through a derived object";
    EXPECT_EQ(Eval("GetDerived().Unknown == nil and 1 or 0"), 1);
    // Reading Shared gives the method but writing it sets the property, which is bound to Speed;
    // so Speed goes from 1.5 to 4.
    EXPECT_EQ(Run("GetDerived().Shared = 4"), "") << "the write reaches the property, not the method";
    EXPECT_FLOAT_EQ(m_world.Derived.Speed, 4.0f);
    EXPECT_EQ(Eval("GetNothing() == nil and 1 or 0"), 1);
}

TEST_F(BindingLayerTest, ReadOnlyViewsRefuseWritesAndMutatingCalls)
{
    EXPECT_EQ(Eval("GetView():Kind()"), 2) << "const members stay callable";
    EXPECT_EQ(Eval("GetView().Hits"), 0) << "properties stay readable";
    EXPECT_NE(Run("GetView().Hits = 3").find("no member named 'Hits'"), std::string::npos);
    EXPECT_NE(Run("GetView():Bump()").find("attempt to call a nil value"), std::string::npos);
    EXPECT_NE(Run("BumpBy(GetView(), 2)").find("cannot be const"), std::string::npos);
    // Takes Bump from a writable object and hands it the view as receiver. Hiding the method from
    // views is not enough here; the receiver check has to refuse the call.
    EXPECT_NE(Run("GetDerived().Bump(GetView())").find("cannot be const"), std::string::npos);
    EXPECT_EQ(m_world.Derived.Hits, 0);
}

TEST_F(BindingLayerTest, ClassValuesAreCopiesAndReferencesAreViews)
{
    EXPECT_EQ(Run("local p = GetDerived().Position p.X = 50"), "");
    EXPECT_FLOAT_EQ(m_world.Position.X, 3.0f) << "a value read from the game is a copy";
    EXPECT_EQ(Run("local p = GetPosition() local before = p.X SetPosition(ToyValue(8, 9))"), "");
    EXPECT_FLOAT_EQ(m_world.Position.X, 8.0f) << "assigning a whole value copies it in";
    EXPECT_EQ(Run("GetDerived():Bump() GetBase():Bump()"), "");
    EXPECT_EQ(m_world.Derived.Hits, 2) << "references act on the game's object";
    // The two bumps above came through different static types but hit one object, so three more
    // make 5.
    EXPECT_EQ(Eval("BumpBy(GetDerived(), 3)"), 5);
    EXPECT_EQ(Eval("(GetDerived() == GetDerived()) and 1 or 0"), 0) << "each handing-out is a new object";
}

TEST_F(BindingLayerTest, StaticsConstructorsAndMetamethods)
{
    EXPECT_EQ(Eval("ToyValue(3, 4):Length()"), 5);
    EXPECT_EQ(Eval("ToyValue.Unit().X"), 1);
    EXPECT_EQ(Eval("ToyValue(1, 2).Unit == nil and 1 or 0"), 1) << "statics are only on the static table";
    // The operator is registered under the name __add, so Lua's + calls it: (1, 2) plus (10, 20)
    // is (11, 22).
    EXPECT_EQ(Eval("(ToyValue(1, 2) + ToyValue(10, 20)).Y"), 22);
    EXPECT_EQ(Eval("TakeValue(ToyValue(6, 1))"), 6);
    EXPECT_NE(Run("ToyBase()").find("attempt to call"), std::string::npos) << "no constructor";
    EXPECT_EQ(Eval("getmetatable(ToyValue(1, 1)) == false and 1 or 0"), 1)
        << "scripts cannot reach the class tables";
}

TEST_F(BindingLayerTest, OpaqueValuesAreAcceptedFromNoLuaValue)
{
    EXPECT_EQ(Eval("type(GetOpaque()) == 'userdata' and 1 or 0"), 1);
    EXPECT_EQ(Eval("GetOpaque().Secret == nil and 1 or 0"), 1);
    // Even the object that GetOpaque returns is refused. Only the presence of an error is checked,
    // and the zero count below shows that UseOpaque never ran.
    for (const char* argument : {"GetOpaque()", "nil", "1", "{}", "GetOther()"})
    {
        const std::string call = std::string("UseOpaque(") + argument + ")";
        EXPECT_NE(Run(call), "") << call;
    }
    EXPECT_EQ(m_world.OpaqueCalls, 0);
}

// The debug library hands out a class's hidden metamethods, and they may be called with anything.
TEST_F(BindingLayerTest, HiddenMetamethodsRefuseAReceiverThatIsNotAnObjectOfAClass)
{
    // The receivers span Lua's basic types; io.stdout matters most, being a userdata with a
    // metatable that does not come from the binding.
    for (const char* receiver : {"'text'", "{}", "1", "nil", "io.stdout", "coroutine.create(print)"})
    {
        const std::string with = std::string("local mt = debug.getmetatable(GetDerived()) local r = ") + receiver;
        EXPECT_NE(Run(with + " return mt.__index(r, 'Hits')").find("which is not an object of a class"),
                  std::string::npos)
            << receiver;
        EXPECT_NE(Run(with + " mt.__newindex(r, 'Hits', 1)").find("which is not an object of a class"),
                  std::string::npos)
            << receiver;
    }
    // An object of a class without a table of its own has no members, read or written.
    EXPECT_NE(Run("debug.getmetatable(GetDerived()).__index(GetOpaque(), 'Hits')").find("not an object of a class"),
              std::string::npos);
    // Tries the write handler of a registered class and that of the opaque object itself; both
    // must give the same refusal.
    for (const char* owner : {"GetDerived()", "GetOpaque()"})
    {
        const std::string chunk = std::string("debug.getmetatable(") + owner + ").__newindex(GetOpaque(), 'Secret', 1)";
        EXPECT_NE(Run(chunk).find("no member named 'Secret'"), std::string::npos) << chunk;
    }
    EXPECT_EQ(Eval("debug.getmetatable(GetDerived()).__index(GetDerived(), 'Depth')"), 7) << "an object is served";
}

TEST_F(BindingLayerTest, EachErrorTextNamesWhatWentWrong)
{
    // text needs to be only part of the message, so a position that Lua puts in front does no
    // harm.
    struct Case
    {
        const char* chunk;
        const char* text;
    };
    const Case cases[] = {
        {"GetDerived().Shared(GetOther())", "ToyDerived expected, got ToyOther"},
        {"BumpBy(GetOther(), 1)", "ToyBase expected, got ToyOther"},
        {"BumpBy(5, 1)", "ToyBase expected, got number"},
        {"GetDerived().Kind()", "ToyBase expected, got no value"},
        {"TakeReference(nil)", "nil passed to reference"},
        {"TakeValue(nil)", "nil passed to reference"},
        {"BumpBy(GetView(), 1)", "cannot be const"},
        {"GetDerived().Nope = 1", "no member named 'Nope'"},
        {"GetDerived().Speed = 1", "no member named 'Speed'"},
        {"Toys.Extra = 1", "no writable variable 'Extra'"},
        {"ToyValue.Unit = 1", "no writable variable 'Unit'"},
        {"BumpBy(GetDerived(), 'x')", "number expected, got string"},
        {"BumpBy(GetDerived(), 1.5)", "number has no integer representation"},
    };
    // The streamed part is evaluated only on failure, so a passing case runs its chunk once; a
    // failing one runs it again to show the message.
    for (const Case& c : cases)
        EXPECT_NE(Run(c.chunk).find(c.text), std::string::npos) << c.chunk << " gave: " << Run(c.chunk);
    EXPECT_EQ(m_world.Derived.Hits, 0) << "no refused call ran its operation";
}

TEST_F(BindingLayerTest, OwnedValuesAreDestroyedExactlyOnce)
{
    // Already includes m_world.Position, so the checks compare against this count instead of zero.
    const int before = ToyValue::Alive;
    EXPECT_EQ(Run("for i = 1, 200 do local v = ToyValue(i, i) + ToyValue.Unit() end"), "");
    // keep is a global and survives collection, whereas the loop's temporaries, three or so per
    // round, are unreachable by now.
    EXPECT_EQ(Run("keep = ToyValue(1, 1) collectgarbage() collectgarbage()"), "");
    EXPECT_EQ(ToyValue::Alive, before + 1) << "only the kept value is alive";
    lua_close(L);
    L = nullptr;
    EXPECT_EQ(ToyValue::Alive, before) << "closing the state destroys the rest, each once";
}

// The argument that owns heap memory is converted before the bad one is found: the error
// must be raised after it is freed (the sanitizer build reports a leak otherwise).
TEST_F(BindingLayerTest, AnErrorAfterAConvertedArgumentLeavesNothingBehind)
{
    // 4096 characters are far more than a std::string keeps inside itself, so the converted
    // argument really owns heap memory when the second one fails.
    const std::string call = "TakeLongText(string.rep('x', 4096), 'not a number')";
    for (int i = 0; i < 50; ++i)
        EXPECT_NE(Run(call).find("number expected, got string"), std::string::npos);
    EXPECT_EQ(m_world.LongTextCalls, 0);
    // The same call with a valid number shows that the function works: 4096 characters plus 4 is
    // 4100.
    EXPECT_EQ(Eval("TakeLongText(string.rep('x', 4096), 4)"), 4100);
}

} // namespace
