"""The story line each level's briefing card tells, keyed "Briefing<act>.<day>" (the first three
days of the Rooftop Studio stand with the play flow's texts). Short enough for the card's box."""

BRIEFINGS = [
    ("Briefing1.4", "A third pad is yours to buy today. More pads, more dancers at once: "
                    "keep every one of them busy."),
    ("Briefing1.5", "A Pavement Star is in town! Anyone dancing beside him moves faster, so "
                    "give him a neighbour."),
    ("Briefing1.6", "The evening crowd comes late and all at once. Keep the bar and the shelf "
                    "full before the rush."),
    ("Briefing1.7", "Four colours on the floor tonight. A dancer on a pad of her own colour "
                    "pays a little extra."),
    ("Briefing1.8", "Meet the Chatterbox: she talks while she waits, and her neighbours lose "
                    "patience. Serve her first."),
    ("Briefing1.9", "The studio is the talk of the rooftops. Chain the same services one "
                    "after another for bonus money."),
    ("Briefing1.10", "The last night of the season on the roof. Fill every pad and end it "
                     "with a full till!"),
    ("Briefing2.1", "Welcome to the Harbour Gym! Dock workers dance here after their shift. "
                    "The Groove Giver shares his hearts with a neighbour."),
    ("Briefing2.2", "The gym opens its doors to the whole quay. Steady crowds all day: keep "
                    "the water flowing."),
    ("Briefing2.3", "A ferry lands at noon, full of dancers. Be ready for the rush in the "
                    "middle of the day."),
    ("Briefing2.4", "Friends arrive two by two today. A third pad would help: the shop "
                    "has one for you."),
    ("Briefing2.5", "The Electro Dancer lights up the floor: dancing beside her, anyone can "
                    "hold a sixth heart."),
    ("Briefing2.6", "Sailors on shore leave come in the evening. Save your energy for the "
                    "late crowd."),
    ("Briefing2.7", "Pairs of friends again, and more colours. Put each dancer on her own "
                    "colour for the bonus."),
    ("Briefing2.8", "Fish market day: the noon rush is bigger than ever. Keep the towels "
                    "stacked."),
    ("Briefing2.9", "The gym is open late tonight. The crowd grows until closing time."),
    ("Briefing2.10", "The harbour festival! Everyone brings a friend. Finish the season in "
                     "style."),
    ("Briefing3.1", "The Velvet Hall opens under its mirror ball. The Shuffle Walker shrugs "
                    "off any chatter beside him."),
    ("Briefing3.2", "Gold and violet, and a full hall from the first song. Serve quickly, "
                    "the guests here are proud."),
    ("Briefing3.3", "A matinee dance at noon brings the hall its busiest hour."),
    ("Briefing3.4", "Couples night: dancers come in pairs. Buy the third pad if you have "
                    "not yet."),
    ("Briefing3.5", "The Trendsetter has arrived: next to her, other dancers' tricks stop "
                    "working. Place her with care."),
    ("Briefing3.6", "The evening ball fills the hall late. Keep a pad free for the "
                    "latecomers."),
    ("Briefing3.7", "Five colours tonight and couples at the door. Match the colours for "
                    "every bonus."),
    ("Briefing3.8", "The opera lets out at noon and half of it dances here. Be quick!"),
    ("Briefing3.9", "A long evening of waltzes and electro. The crowd only grows."),
    ("Briefing3.10", "The Grand Velvet Ball: every kind of dancer, two by two. Shine!"),
    ("Briefing4.1", "Sunset Pier! Everyone you have met comes to dance by the sea."),
    ("Briefing4.2", "The boardwalk is busy from morning on. Keep the drinks cold."),
    ("Briefing4.3", "The surf is up, and at noon the surfers come to dance."),
    ("Briefing4.4", "Beach friends arrive in pairs. Use every pad you have."),
    ("Briefing4.5", "Sunset crowds gather as the day ends. Keep the towels coming."),
    ("Briefing4.6", "Five colours and a noon rush: the pier has never been busier."),
    ("Briefing4.7", "Couples stroll in from the promenade all day long."),
    ("Briefing4.8", "The lantern evening: the crowd grows until the last song."),
    ("Briefing4.9", "The summer fair brings dancers by the hundred. Stay sharp!"),
    ("Briefing4.10", "The Sunset Festival, the biggest night of the year. Dance it to the "
                     "last wave!"),
]

# The days that bring the places with a worker tell of them.
from tables import places_staff  # noqa: E402

BRIEFINGS = places_staff.briefings(BRIEFINGS)
