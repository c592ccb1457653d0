# JUCE 7.0.5's LV2 wrapper writes the scale points of a choice as normalised values (0, 0.5, 1)
# while it declares, and reads back, the choice index (0, 1, 2). Our choices and switches all
# count from 0 in steps of 1, so the k-th scale point of a parameter is worth k.
/^plug:/                { points = 0 }
/rdf:value [^ ]+ ;/     { sub(/rdf:value [^ ]+ ;/, "rdf:value " points " ;"); points++ }
                        { print }
