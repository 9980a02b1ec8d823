#pragma once

// Deleting rows that other records refer to, in a model with results: the results question
// comes first (Cancel asks nothing more), then the question about the referring records.

#include "groundel/core/document/DocumentFiles.h"
#include "groundel/testsupport/FakeTableDocument.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Groundel::Tables::Testing
{

struct SDeleteQuestionsCase
{
    const char* answers;
    std::vector<int> queued;
    std::size_t questions; // the results question, then the referring records' question
    bool deleted;
    bool resultsKept;
};

inline const std::vector<SDeleteQuestionsCase>& DeleteQuestionsCases()
{
    namespace Tv = Tarvex::TvWin;
    static const std::vector<SDeleteQuestionsCase> cases = {
        {"Cancel", {Tv::kAnswerCancel}, 1, false, true},
        {"OK, No", {Tv::kAnswerOk, Tv::kAnswerNo}, 2, false, false},
        {"OK, Yes", {Tv::kAnswerOk, Tv::kAnswerYes}, 2, true, false},
    };
    return cases;
}

// Runs `remove` (a deletion through a table built on `doc`) for one case, with results in the
// model and the case's answers queued, and checks the questions asked and what became of the
// results; `label` names the case in failures.
inline void ExpectResultsQuestionFirst(CFakeTableDocument& doc, Tarvex::TvWin::CScriptedPrompts& prompts,
                                       const SDeleteQuestionsCase& c, const std::string& referenceQuestion,
                                       const std::function<bool()>& remove, const std::string& label)
{
    doc.results = true;
    prompts.Clear();
    for (int answer : c.queued)
    {
        prompts.QueueAnswer(answer);
    }
    EXPECT_EQ(remove(), c.deleted) << label;
    const std::vector<std::string> texts = prompts.MessageTexts();
    ASSERT_EQ(texts.size(), c.questions) << label;
    EXPECT_EQ(texts[0], DocumentTexts::ResultsQuestionText(doc.model)) << label;
    if (c.questions == 2)
    {
        EXPECT_EQ(texts[1].substr(0, referenceQuestion.size()), referenceQuestion) << label;
    }
    EXPECT_EQ(doc.results, c.resultsKept) << label;
}

} // namespace Groundel::Tables::Testing
