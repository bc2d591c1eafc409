// A Figma file's local variables: how one mode value decodes, how a
// variable resolves to a colour through modes and aliases, and what the
// client asks for, against recorded answers.
#include "figma/NiltFigmaVariableStore.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

#include <optional>

namespace nilt {
namespace {

using Value = NiltFigmaVariableModeValue;

// The optional return keeps a refused value apart from a decoded one, so the table below can state
// a refusal as nullopt.
std::optional<Value> decode(const char* json)
{
    // Wrapped in an array, so bare literals parse too.
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray("[") + json + "]");
    // QJsonArray::at gives an undefined value when the index is out of range, so a table row with
    // broken JSON reaches the decoder as undefined and does not crash here.
    return decodeNiltFigmaVariableModeValue(document.array().at(0));
}

TEST(FigmaVariableModeValue, DecodesAliasesFirstThenColoursThenPrimitives)
{
    struct Case {
        const char* json;
        std::optional<Value> expected;
    };
    // Rows that mix forms fix the precedence: an alias stays an alias even with r, g and b beside
    // it, and a "type" that is a number refuses the object although its colour fields would decode
    // alone. Components are clamped to 0..1, so r 1.5 becomes 1 and g -0.2 becomes 0. A null alpha
    // counts as absent and gives 1, but a missing or non-numeric b refuses the whole colour.
    const Case cases[] = {
        {R"({"type": "VARIABLE_ALIAS", "id": "V2"})", Value{Value::Alias{QStringLiteral("V2")}}},
        {R"({"type": "VARIABLE_ALIAS", "id": "V2", "r": 1, "g": 0, "b": 0})",
         Value{Value::Alias{QStringLiteral("V2")}}},
        {R"({"type": "VARIABLE_ALIAS", "id": ""})", std::nullopt},
        {R"({"type": "VARIABLE_ALIAS"})", std::nullopt},
        {R"({"type": 3, "r": 1, "g": 0, "b": 0})", std::nullopt},
        {R"({"r": 1.5, "g": -0.2, "b": 0.5})", Value{NiltFigmaVariableColor{1, 0, 0.5, 1}}},
        {R"({"r": 0.1, "g": 0.2, "b": 0.3, "a": null})", Value{NiltFigmaVariableColor{0.1, 0.2, 0.3, 1}}},
        {R"({"r": 0.1, "g": 0.2, "b": "x"})", std::nullopt},
        {R"({"r": 1, "g": 0})", std::nullopt},
        {"true", Value{true}},
        {"12.5", Value{12.5}},
        {R"("Title")", Value{QStringLiteral("Title")}},
        {"[1]", std::nullopt},
        {"null", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decode(c.json), c.expected) << c.json;
}

TEST(FigmaVariableStore, ResolvesTheFirstColourOrAliasInModeOrderAndNeverLoops)
{
    // The collection lists m2 before its default m1, and byDefault is blue in m1 but red in m2.
    // Taking the listed order for the default would therefore give a visibly different colour.
    const auto body = QByteArray(R"({"meta": {
        "variableCollections": {"C": {"defaultModeId": "m1", "modes": [{"modeId": "m2"}, {"modeId": "m1"}]}},
        "variables": {
            "byDefault": {"id": "byDefault", "variableCollectionId": "C",
                          "valuesByMode": {"m1": {"r": 0, "g": 0, "b": 1}, "m2": {"r": 1, "g": 0, "b": 0}}},
            "numberFirst": {"id": "numberFirst", "variableCollectionId": "C",
                            "valuesByMode": {"m1": 4, "m2": {"r": 0, "g": 1, "b": 0}}},
            "deadAlias": {"id": "deadAlias", "variableCollectionId": "C",
                          "valuesByMode": {"m1": {"type": "VARIABLE_ALIAS", "id": "gone"}, "m2": {"r": 1, "g": 1, "b": 1}}},
            "loose": {"id": "loose", "variableCollectionId": "missing",
                      "valuesByMode": {"b": {"r": 1, "g": 0, "b": 0}, "a": {"r": 0, "g": 0, "b": 0}}},
            "A": {"id": "A", "variableCollectionId": "C", "valuesByMode": {"m1": {"type": "VARIABLE_ALIAS", "id": "B"}}},
            "B": {"id": "B", "variableCollectionId": "C", "valuesByMode": {"m1": {"type": "VARIABLE_ALIAS", "id": "A"}}},
            "toDefault": {"id": "toDefault", "variableCollectionId": "C",
                          "valuesByMode": {"m1": {"type": "VARIABLE_ALIAS", "id": "byDefault"}}}
        }}})");
    const auto store = decodeNiltFigmaVariables(body);
    ASSERT_TRUE(store.has_value());
    // The decoded modes keep the order of the answer; the default mode is not moved to the front
    // here but preferred later, while resolving.
    EXPECT_EQ(store->collections.at(QStringLiteral("C")).modeIDs,
              (QStringList{QStringLiteral("m2"), QStringLiteral("m1")}));
    const NiltFigmaVariableColor blue{0, 0, 1, 1};
    EXPECT_EQ(store->resolvedColor(QStringLiteral("byDefault")), blue) << "the default mode first";
    // The default mode m1 holds the number 4, which is neither colour nor alias, so the search
    // moves on to m2 and finds green.
    EXPECT_EQ(store->resolvedColor(QStringLiteral("numberFirst")), (NiltFigmaVariableColor{0, 1, 0, 1}));
    // The alias in m1 points to an id that is not in the store. White in m2 is not used as a
    // fallback, because the first alias or colour found ends the search.
    EXPECT_EQ(store->resolvedColor(QStringLiteral("deadAlias")), std::nullopt) << "an alias decides, even to nothing";
    // Its collection is not in the store, so there is neither a default nor a listed order, and
    // the mode ids are tried in sorted order: black from a, not red from b.
    EXPECT_EQ(store->resolvedColor(QStringLiteral("loose")), (NiltFigmaVariableColor{0, 0, 0, 1})) << "mode a before b";
    // A points to B and B back to A, so the walk has to notice a variable it has already met and
    // give up.
    EXPECT_EQ(store->resolvedColor(QStringLiteral("A")), std::nullopt);
    EXPECT_EQ(store->resolvedColor(QStringLiteral("toDefault")), blue);
    EXPECT_EQ(store->resolvedColor(QStringLiteral("unknown")), std::nullopt);
}

// A chain as long as an accepted answer can carry: a recursion per hop ran
// out of stack, a copied visited set per hop out of memory.
TEST(FigmaVariableStore, ResolvesLongAliasChainsAndLongCycles)
{
    // Gives 200,001 variables, v0 to v200000: one for each link, and the last one for the colour.
    constexpr int hops = 200'000;
    // Filled directly and without collections, so the single mode "m" is found although "C" is not
    // known to the store.
    NiltFigmaVariableStore store;
    const auto name = [](int i) { return QStringLiteral("v%1").arg(i); };
    const auto alias = [](const QString& id) { return Value{Value::Alias{id}}; };
    // Each variable points to the next, so v199999 names v200000, which exists only after the
    // assignment below the loop.
    for (int i = 0; i < hops; ++i)
        store.variables[name(i)] = {name(i), QStringLiteral("C"), {{QStringLiteral("m"), alias(name(i + 1))}}};
    store.variables[name(hops)] = {
        name(hops), QStringLiteral("C"), {{QStringLiteral("m"), Value{NiltFigmaVariableColor{1, 0, 0, 1}}}}};
    EXPECT_EQ(store.resolvedColor(name(0)), (NiltFigmaVariableColor{1, 0, 0, 1}));

    // The last link back to the first: the whole chain is one cycle.
    store.variables[name(hops)].valuesByMode[QStringLiteral("m")] = alias(name(0));
    EXPECT_EQ(store.resolvedColor(name(0)), std::nullopt);
    // Starting at v100000 walks to v200000, on to v0 and back to the start, so the cycle must be
    // found from the middle as well as from its first link.
    EXPECT_EQ(store.resolvedColor(name(hops / 2)), std::nullopt);
}

// Answers inside perform itself, so the test can read the result right after fetchVariables
// without running an event loop. The response has to be set before each call.
class RecordedTransport : public NiltFigmaHTTPTransport {
public:
    NiltFigmaHTTPResponse response;
    QNetworkRequest request;
    void perform(const QNetworkRequest& sent, qint64, Completion done) override
    {
        request = sent;
        done(response);
    }
};

TEST(FigmaVariableClient, AsksForLocalVariablesAndRefusesAnUndecodableValue)
{
    // The test keeps its own reference next to the client's, so it can change the response and
    // read the sent request between calls.
    auto transport = std::make_shared<RecordedTransport>();
    const NiltFigmaVariableAPIClient client(QUrl(QStringLiteral("https://api.example.test")), transport);
    const auto token = *NiltFigmaPersonalAccessToken::validating(QStringLiteral("figd_secret-123"));
    // The outer optional tells a callback that never ran from one that delivered an error.
    std::optional<std::expected<NiltFigmaVariableStore, NiltFigmaAuthorizedMetadataError>> result;
    // The JSON is well formed and the status is 200, yet the null mode value makes the whole
    // answer invalid; the variable is not just dropped.
    transport->response = {200, R"({"meta": {"variables": {"V": {"id": "V", "variableCollectionId": "C",
        "valuesByMode": {"m": null}}}, "variableCollections": {}}})"};
    client.fetchVariables(QStringLiteral("abc"), token, [&](auto r) { result = std::move(r); });
    EXPECT_EQ(transport->request.url().path(), QStringLiteral("/v1/files/abc/variables/local"));
    // Qt counts this timeout in milliseconds, so it is 30 seconds.
    EXPECT_EQ(transport->request.transferTimeout(), 30000);
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, std::unexpected(NiltFigmaAuthorizedMetadataError::invalidResponse));

    // The result still holds invalidResponse from the first call, so finding rateLimited also
    // proves that the callback ran again.
    transport->response = {429, {}};
    client.fetchVariables(QStringLiteral("abc"), token, [&](auto r) { result = std::move(r); });
    EXPECT_EQ(*result, std::unexpected(NiltFigmaAuthorizedMetadataError::rateLimited));
}

} // namespace
} // namespace nilt
