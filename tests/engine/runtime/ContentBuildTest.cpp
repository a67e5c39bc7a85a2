/*
 * Builds node trees from JSON in two ways and checks the result: scene files written to a
 * temporary directory and loaded by build-list index, and templates parsed in memory, added to the
 * TemplateLibrary and instantiated. RegisterTypes ties the JSON keys to the members of the two
 * test components, so it must run before any content is read; the fixture does that for each test.
 * A sliced build is advanced piece by piece and then activated by a separate call. Bad content
 * must surface as a ContentError that names the file and, where there is one, the JSON path.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Runtime.h"
#include "engine/runtime/SlicedPrepare.h"
#include "engine/runtime/TemplateLibrary.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

// The registered fields cover one kind of value each: integer, float, string, vector, list,
// reference and list of references. The two bools are left out of the registration, so content
// cannot set them and they reflect only what the code called.
struct Health : Component {
    int _maxHealth = 0;
    float _regen = 0;
    std::string _label;
    Vector3 _offset;
    std::vector<int> _levels;
    Ref<Node> _model;
    std::vector<Ref<Node>> _parts;
    bool constructedBeforeAwake = false;
    bool constructed = false;
    void Construct() { constructed = true; }
    // Copies the flag at the moment of waking, so a Construct that came after Awake would leave
    // constructedBeforeAwake false although constructed ends up true.
    void Awake() override { constructedBeforeAwake = constructed; }
};

// The field refers to a component, while the JSON gives only a node path; the reference must end
// up at the Health found on that node.
struct Targeter : Component {
    Ref<Health> _target;
};

// Runs for each test and once more in the middle of one, so registering a name again has to be
// accepted and leave its fields usable.
void RegisterTypes() {
    ComponentRegistry::Instance()
        .Register<Health>("Health")
        .Field("_maxHealth", &Health::_maxHealth)
        .Field("_regen", &Health::_regen)
        .Field("_label", &Health::_label)
        .Field("_offset", &Health::_offset)
        .Field("_levels", &Health::_levels)
        .Field("_model", &Health::_model)
        .Field("_parts", &Health::_parts);
    ComponentRegistry::Instance().Register<Targeter>("Targeter").Field("_target", &Targeter::_target);
}

class ContentBuildTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterTypes(); }
    Runtime rt;
    testsupport::TempDir dir;
};

TEST_F(ContentBuildTest, SceneFileBuildsNodesComponentsFieldsAndReferences) {
    // Shelter's component refers to Shelter/Model, a child made from the same description, so a
    // reference can be resolved only once the nodes it may name exist. Paths in a scene file start
    // at a root's name.
    testsupport::WriteFile(dir.Path() / "game.json", R"({
      "name": "Game",
      "nodes": [
        {"name": "Shelter", "position": [1, 2, 3], "layer": 4,
         "components": [{"type": "Health", "_maxHealth": 10, "_regen": 0.5, "_label": "home",
                         "_offset": {"x": 1, "y": 0, "z": 0}, "_levels": [1, 2, 3], "_model": "Shelter/Model"}],
         "children": [{"name": "Model", "active": false}]},
        {"name": "Turret", "components": [{"type": "Targeter", "_target": "Shelter"}]}
      ]})");
    rt.Scenes().SetBuildList({{"Game", dir / "game.json", nullptr}});
    Scene& scene = rt.Scenes().LoadSceneImmediate(0);
    Node* shelter = scene.FindRoot("Shelter");
    ASSERT_NE(shelter, nullptr);
    EXPECT_EQ(shelter->Position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(shelter->Layer(), 4);
    auto* h = shelter->GetComponent<Health>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->_maxHealth, 10);
    EXPECT_FLOAT_EQ(h->_regen, 0.5f);
    EXPECT_EQ(h->_label, "home");
    EXPECT_EQ(h->_levels, (std::vector<int>{1, 2, 3}));
    // Model is inactive, so both the stored reference and Find have to reach inactive nodes.
    EXPECT_EQ(h->_model.Get(), shelter->Find("Model"));
    EXPECT_FALSE(shelter->Find("Model")->ActiveSelf());
    EXPECT_EQ(scene.FindRoot("Turret")->GetComponent<Targeter>()->_target.Get(), h);
}

// One whole scene file and a fragment that its error text must contain; the rest of the text is
// free to change.
struct BadCase {
    const char* json;
    const char* message;
};

TEST_F(ContentBuildTest, BrokenSceneFilesNameTheFileAndJsonPath) {
    // Indexes in the expected paths count from 0, so /nodes/0/components/0 is the first component
    // of the first node. The last entry stops in the middle of an array: it fails in parsing,
    // before any path exists, and only the file can be named.
    const BadCase cases[] = {
        {R"({"nodes": [{"components": [{"type": "Health", "_maxHealth": "ten"}]}]})",
         "/nodes/0/components/0/_maxHealth: expected an integer"},
        {R"({"nodes": [{"components": [{"type": "Nope"}]}]})",
         "/nodes/0/components/0/type: unknown component type"},
        {R"({"nodes": [{"components": [{"type": "Health", "_typo": 1}]}]})",
         "/nodes/0/components/0/_typo: unknown field"},
        {R"({"nodes": [{"name": "A", "components": [{"type": "Targeter", "_target": "Missing"}]}]})",
         "/nodes/0/components/0/_target: no node \"Missing\""},
        {R"({"nodes": [{"position": [1, 2]}]})", "/nodes/0/position: expected [x, y, z]"},
        {R"({"nodes": [{"layer": 40}]})", "/nodes/0/layer: expected an integer in [0, 31]"},
        {R"({"nodes": [)", "not valid JSON"},
    };
    for (const BadCase& c : cases) {
        std::string file = dir / "bad.json";
        // The same path is overwritten for each case, so every load has to read the file afresh
        // for its own message to appear.
        testsupport::WriteFile(file, c.json);
        rt.Scenes().SetBuildList({{"Bad", file, nullptr}});
        try {
            rt.Scenes().LoadSceneImmediate(0);
            // Reached only if the load returns normally. It records a failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const ContentError& e) {
            std::string what = e.what();
            // With a start position of 0, rfind can match only at the very beginning, which makes
            // this a test that the message starts with the file name.
            EXPECT_EQ(what.rfind(file + ": ", 0), 0u) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
    // Nothing was written under this name: an unreadable file must give the same error type as bad
    // content, so callers need to catch only one.
    rt.Scenes().SetBuildList({{"Missing", dir / "none.json", nullptr}});
    EXPECT_THROW(rt.Scenes().LoadSceneImmediate(0), ContentError);
}

TEST_F(ContentBuildTest, TemplateInjectsBeforeAwakeAndValidatesAtLoad) {
    auto& lib = rt.Service<TemplateLibrary>();
    // The last argument is just the name used in error reports; the JSON is already parsed and no
    // such file exists on disk.
    lib.Add("unit",
            nlohmann::json::parse(R"({"name": "Unit", "components": [{"type": "Health", "_maxHealth": 3,
        "_model": "Body"}], "children": [{"name": "Body"}]})"),
            "unit.json");
    // A value of the wrong type is refused by Add itself, before anything is instantiated, and the
    // refused template leaves no entry behind.
    EXPECT_THROW(
        lib.Add("bad", nlohmann::json::parse(R"({"components": [{"type": "Health", "_maxHealth": []}]})"),
                "bad.json"),
        ContentError);
    EXPECT_FALSE(lib.Has("bad"));

    Scene& scene = rt.Scenes().CreateScene("S");
    // The visitor is handed components of whatever type the template holds, so the cast filters
    // out those that are not Health. It has to run before Awake for the flag checked below to be
    // true.
    ComponentVisitor inject = [](Component& c) {
        if (auto* h = dynamic_cast<Health*>(&c)) h->Construct();
    };
    Node& a = lib.Instantiate("unit", scene, {5, 0, 0}, Quaternion::Identity(), &inject);
    // Built under a, and without a visitor. The position passed in is a world position: were it
    // taken relative to a at x = 5, b would read 11 instead of 6.
    Node& b = lib.Instantiate("unit", &a, {6, 0, 0}, Quaternion::Identity());
    auto* h = a.GetComponent<Health>();
    EXPECT_TRUE(h->constructedBeforeAwake);
    EXPECT_EQ(h->_model.Get(), a.Find("Body")) << "references resolve inside each instance";
    EXPECT_EQ(b.GetComponent<Health>()->_model.Get(), b.Find("Body"));
    EXPECT_EQ(b.Position(), (Vector3{6, 0, 0}));
    EXPECT_FALSE(b.GetComponent<Health>()->constructed);
}

// Templates are read once at load and built from that many times: each build must still be whole
// and independent, survive later loads and registrations, and report faults where they are.
TEST_F(ContentBuildTest, TemplateReadOnceBuildsLikeItsJsonEveryTime) {
    auto& lib = rt.Service<TemplateLibrary>();
    // The three entries of _parts are the three forms a reference can take: null for an empty one,
    // a path below the instance's root, and "." for the node that holds the component.
    lib.Add("unit", nlohmann::json::parse(R"({"name": "Unit", "scale": [2, 2, 2], "layer": 5,
        "components": [{"type": "Health", "_levels": [1, 2], "_label": "u", "_model": "Body",
                        "_parts": [null, "Body", "."]}],
        "children": [{"name": "Body", "position": [0, 1, 0], "rotation": [0, 90, 0]}]})"),
            "units/Unit.json");
    // Add accepts this although Nowhere does not exist. Field types are checked when a template is
    // added, but references are looked up only when an instance is built, so the error is expected
    // from Instantiate.
    lib.Add("lost", nlohmann::json::parse(R"({"children": [{"components": [{"type": "Targeter",
        "_target": "Nowhere"}]}]})"),
            "units/Lost.json");
    // The first entry resolves and the second does not, so the reported path must end in index 1,
    // not merely name the list.
    lib.Add("lostPart",
            nlohmann::json::parse(R"({"components": [{"type": "Health", "_parts": [".", "Arm"]}]})"),
            "units/LostPart.json");
    Scene& scene = rt.Scenes().CreateScene("S");
    Node& first = lib.Instantiate("unit", scene, {1, 0, 0}, Quaternion::Identity());
    // Changes the first instance only. If instances shared the list with the template, the second
    // would read {1, 2, 3} below.
    first.GetComponent<Health>()->_levels.push_back(3);

    // Fifty more entries give the library's storage cause to grow, which must not spoil the
    // template read earlier.
    for (int i = 0; i < 50; ++i)
        lib.Add("filler" + std::to_string(i), nlohmann::json::parse(R"({"name": "F"})"), "f.json");
    RegisterTypes();  // a field table rebuilt after the template was read
    Node& second = lib.Instantiate("unit", scene, {2, 0, 0}, Quaternion::Identity());
    auto* h = second.GetComponent<Health>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->_levels, (std::vector<int>{1, 2})) << "an instance's values are its own";
    EXPECT_EQ(h->_label, "u");
    EXPECT_EQ(h->_model.Get(), second.Find("Body"));
    EXPECT_EQ(h->_parts,
              (std::vector<Ref<Node>>{Ref<Node>(), Ref<Node>(second.Find("Body")), Ref<Node>(&second)}))
        << "each build's references point into its own tree";
    EXPECT_EQ(first.GetComponent<Health>()->_parts[1].Get(), first.Find("Body"));
    // Scale and layer come from the template, whereas the root's position and rotation are given
    // by the call.
    EXPECT_EQ(second.LocalScale(), (Vector3{2, 2, 2}));
    EXPECT_EQ(second.Layer(), 5);
    EXPECT_EQ(second.Find("Body")->LocalPosition(), (Vector3{0, 1, 0}));
    EXPECT_EQ(second.Find("Body")->LocalRotation(), Quaternion::Euler({0, 90, 0}));

    // Counted after both good instances exist, so the comparison at the end shows only what the
    // two failing builds left behind.
    std::size_t roots = scene.Roots().size();
    try {
        lib.Instantiate("lost", scene, {}, Quaternion::Identity());
        ADD_FAILURE() << "a missing reference must fail";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.File(), "units/Lost.json");
        // Paths in a template start at the template's own root, so there is no /nodes prefix as in
        // a scene file.
        EXPECT_EQ(e.Path(), "/children/0/components/0/_target");
    }
    try {
        lib.Instantiate("lostPart", scene, {}, Quaternion::Identity());
        ADD_FAILURE() << "a missing reference in a list must fail";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.Path(), "/components/0/_parts/1");
    }
    EXPECT_EQ(scene.Roots().size(), roots) << "nothing of a failed instance is left";
}

TEST_F(ContentBuildTest, ATemplateBuiltAFewPiecesAtATimeIsTheInstanceBuiltWhole) {
    auto& lib = rt.Service<TemplateLibrary>();
    lib.Add("unit", nlohmann::json::parse(R"({"name": "Unit", "layer": 5,
        "components": [{"type": "Health", "_label": "u", "_model": "Body"}, {"type": "Targeter",
        "_target": "Body"}],
        "children": [{"name": "Body", "position": [0, 1, 0], "components": [{"type": "Health"}],
        "children": [{"name": "Arm"}]}]})"),
            "units/Unit.json");
    lib.Add("lost", nlohmann::json::parse(R"({"children": [{"components": [{"type": "Targeter",
        "_target": "Nowhere"}]}]})"),
            "units/Lost.json");
    Scene& scene = rt.Scenes().CreateScene("S");
    Node& holder = scene.CreateNode("Holder");

    // Pieces: the root, its two components, Body, Body's component, Arm.
    std::unique_ptr<SlicedPrepare> build = lib.PrepareInSlices("unit", holder);
    std::vector<int> steps;
    while (!build->Done()) {
        // Advance returns the number of pieces it built, at most the number asked for. Six pieces
        // taken two at a time give {2, 2, 2}.
        steps.push_back(build->Advance(2));
        // The unfinished root hangs under holder from the first slice on, so holder owns it and
        // whatever happens to holder happens to the build.
        ASSERT_EQ(holder.ChildCount(), 1u);
        EXPECT_FALSE(build->Root()->ActiveInHierarchy()) << "it grows asleep";
    }
    EXPECT_EQ(steps, (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(build->Advance(5), 0) << "nothing more once done";
    Node& root = *build->Root();
    EXPECT_EQ(root.Layer(), 5);
    EXPECT_EQ(root.GetComponent<Health>()->_label, "u");
    EXPECT_EQ(root.GetComponent<Health>()->_model.Get(), root.Find("Body"));
    EXPECT_EQ(root.GetComponent<Targeter>()->_target.Get(), root.Find("Body")->GetComponent<Health>());
    EXPECT_NE(root.Find("Body/Arm"), nullptr);
    EXPECT_FALSE(root.GetComponent<Health>()->constructed) << "nothing injected yet";
    // Takes the finished root out of holder, wakes it and places it. The later checks depend on
    // this: holder must count 0 children after the next failure, and destroying holder must not
    // touch this instance.
    TemplateLibrary::Activate(root, build->WantsActive(), nullptr, {3, 0, 0}, Quaternion::Identity());
    EXPECT_TRUE(root.ActiveInHierarchy());
    EXPECT_EQ(root.Parent(), nullptr);
    EXPECT_EQ(root.Position(), (Vector3{3, 0, 0}));

    // A reference that fails takes the half-built instance with it, as a whole build's does.
    std::unique_ptr<SlicedPrepare> lost = lib.PrepareInSlices("lost", holder);
    // This template has three pieces: the root, its child and the child's component. The first
    // call builds two without trouble, and the bad reference shows only in the second.
    EXPECT_EQ(lost->Advance(2), 2);
    EXPECT_THROW(lost->Advance(2), ContentError);
    EXPECT_EQ(holder.ChildCount(), 0u);
    EXPECT_TRUE(lost->Abandoned());

    // A holder that goes mid-build ends it; a template added again meanwhile does not disturb it.
    std::unique_ptr<SlicedPrepare> cut = lib.PrepareInSlices("unit", holder);
    // Three pieces are the root and its two components. After the template is replaced, two more
    // must still be Body and its component, which leaves Arm unbuilt.
    cut->Advance(3);
    lib.Add("unit", nlohmann::json::parse(R"({"name": "Other"})"), "units/Other.json");
    cut->Advance(2);
    EXPECT_EQ(holder.Child(0)->Find("Body")->Components().size(), 1u) << "still the first description";
    rt.DestroyImmediate(holder);
    EXPECT_TRUE(cut->Abandoned());
    EXPECT_EQ(cut->Advance(10), 0);
    // An abandoned build never becomes done and its Advance keeps returning 0, so a loop that
    // waits for Done alone would not end; it has to check Abandoned as well.
    EXPECT_FALSE(cut->Done());
}

}  // namespace
