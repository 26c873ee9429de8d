// placeholder until the first content lands
