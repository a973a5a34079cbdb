#include "game/ui/hud/ui_progress_bar.h"

#include <gtest/gtest.h>

namespace {

TEST(UIProgressBar, ShowsTheShareOfTheMaximumAndWhetherItFell) {
	game::UIProgressBar bar;
	struct Step {
		double current;
		double max;
		double shown;
		bool fell;
	};
	const Step steps[] = {
			{50, 200, 25.0, false}, // the first update never counts as a fall
			{40, 200, 20.0, true},
			{40, 200, 20.0, false},
			{300, 200, 100.0, false}, // capped by the range
			{-5, 200, 0.0, true},
			{10, 0, 0.0, false}, // no maximum: an empty bar
	};
	for (const Step& step : steps) {
		SCOPED_TRACE(testing::Message() << step.current << " / " << step.max);
		bar.update_value(step.current, step.max);
		EXPECT_DOUBLE_EQ(bar.get_value(), step.shown);
		EXPECT_EQ(bar.last_update_fell(), step.fell);
	}
	EXPECT_TRUE(bar.is_updated_once());
}

} // namespace
