#pragma once

#include "app/AppState.h"
#include "records/CodeLookup.h"
#include "records/ItemLookup.h"

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace testing_support {

/** What the scripted lookups find and what they were asked. A search text listed in directHits finds exactly
 *  that one code; any other text finds several rows. */
struct LookupScript {
    std::map<std::string, std::string> directHits;
    std::set<std::string> findNothing; ///< search texts that find no item
    std::vector<std::string> searches; ///< SearchString at each load
    std::string locationName;
    std::string locationID;
    std::string sourceLocationID;
    records::LookupType type = records::LookupType::Supplier;
    /** What the user leaves in LookupResult at each showing, in order: pick(code), closeWithZero() or an empty
     *  value (closed without a pick). A showing with none left leaves it empty. */
    std::deque<db::Value> answers;
    std::vector<std::string> shown; ///< the screens shown, in order
};

/** What the two scripted lookups share: the search text, and a load that runs the search as the screens do (clears
 *  LookupResult, finds the direct hit). */
template <typename Lookup>
class ScriptedLookup : public Lookup {
public:
    ScriptedLookup(LookupScript& script, const char* screen)
        : m_script(script)
        , m_screen(screen)
    {
    }

    std::string SearchString() const override { return m_search; }
    void SearchString(const std::string& text) override { m_search = text; }
    bool DirectHit() const override { return m_directHit; }

    void Show() override
    {
        m_script.shown.push_back(m_screen);
        db::Value answer;
        if (!m_script.answers.empty()) {
            answer = m_script.answers.front();
            m_script.answers.pop_front();
        }
        app::state().LookupResult = answer;
    }

    void Load() override
    {
        app::state().LookupResult = db::Value();
        m_script.searches.push_back(m_search);
        const auto hit = m_script.directHits.find(m_search);
        m_directHit = hit != m_script.directHits.end();
        if (m_directHit)
            m_search = hit->second;
    }

protected:
    LookupScript& m_script;

private:
    std::string m_screen;
    std::string m_search;
    bool m_directHit = false;
};

class ScriptedItemLookup : public ScriptedLookup<records::ItemLookup> {
public:
    explicit ScriptedItemLookup(LookupScript& script)
        : ScriptedLookup(script, "frmItemLookup")
    {
    }

    void LocationName(const std::string& name) override { m_script.locationName = name; }
    void LocationID(const std::string& id) override { m_script.locationID = id; }
    void SourceLocationID(const std::string& id) override { m_script.sourceLocationID = id; }
    bool Found() const override
    {
        return m_script.searches.empty() || !m_script.findNothing.contains(m_script.searches.back());
    }
};

class ScriptedCodeLookup : public ScriptedLookup<records::CodeLookup> {
public:
    explicit ScriptedCodeLookup(LookupScript& script)
        : ScriptedLookup(script, "frmLookup")
    {
    }

    void Type(records::LookupType type) override { m_script.type = type; }
};

/** Installs both scripted lookups for the scope of a test. */
class ScopedScriptedLookups {
public:
    explicit ScopedScriptedLookups(LookupScript& script)
        : m_items(records::setItemLookupFactory([&script] { return std::make_unique<ScriptedItemLookup>(script); }))
        , m_codes(records::setCodeLookupFactory([&script] { return std::make_unique<ScriptedCodeLookup>(script); }))
    {
    }
    ~ScopedScriptedLookups()
    {
        records::setItemLookupFactory(std::move(m_items));
        records::setCodeLookupFactory(std::move(m_codes));
    }
    ScopedScriptedLookups(const ScopedScriptedLookups&) = delete;
    ScopedScriptedLookups& operator=(const ScopedScriptedLookups&) = delete;

private:
    records::ItemLookupFactory m_items;
    records::CodeLookupFactory m_codes;
};

/** The user picks a code: LookupResult becomes the code's text. */
inline db::Value pick(const std::string& code) { return db::Value(code); }

/** The user presses the item lookup's Close button: LookupResult becomes the number 0. */
inline db::Value closeWithZero() { return db::Value(0); }

} // namespace testing_support
